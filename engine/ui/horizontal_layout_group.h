#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

// Sets its active children side by side, left to right, each as wide as its text on one line (a
// child without a text keeps its width) and as tall as this rectangle, the row centred in it.
// Laid out late in every frame, so a text changed during the frame is placed before it is drawn.
class HorizontalLayoutGroup : public Component {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }

  float spacing() const { return spacing_; }
  void SetSpacing(float value) { spacing_ = value; }
  void Layout();

 protected:
  void Start() override { Layout(); }
  void LateUpdate() override { Layout(); }

 private:
  friend void RegisterUiTypes();
  float spacing_ = 0;
};

}  // namespace engine
