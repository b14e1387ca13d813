#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/sdk/publisher_sdk.h"

namespace engine {
class Text;
}

namespace app {

// The simulated advertisement as a person sees it: a dark full-screen placeholder with the word
// "Advertisement", the seconds left and a close control, above everything else while the SDK
// shows an ad. Lives on its own canvas kept across scene loads.
class AdScreen : public engine::Component {
 public:
  explicit AdScreen(const engine::PublisherSdk* sdk) : sdk_(sdk) {}
  std::string TypeName() const override { return "AdScreen"; }

  // Builds the screen on a new object of its own.
  static AdScreen* Create(engine::Scene& scene, const engine::PublisherSdk* sdk);

  bool isShowing() const { return showing_; }

 protected:
  void LateUpdate() override;

 private:
  void Build();
  void Show(bool on);

  const engine::PublisherSdk* sdk_;
  engine::GameObject* panel_ = nullptr;
  engine::GameObject* close_ = nullptr;
  engine::Text* countdown_ = nullptr;
  bool showing_ = false;
};

}  // namespace app
