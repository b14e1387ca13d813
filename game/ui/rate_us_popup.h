#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/ui/base_button.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_components.h"

namespace engine {
class Sprite;
}
namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure
namespace Ombrel {
class VorlinService;
}

namespace Yarrik_UI::Elements {

// One star of the rating row: full or empty, and a click.
class StarItem : public engine::Component {
 public:
  std::string TypeName() const override { return "StarItem"; }

  engine::Event<> Clicked;

  bool Active() const { return active; }
  void SetActive(bool value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void ::RegisterUiComponents();
  void OnClicked();

  std::shared_ptr<engine::Sprite> m_emptySprite;
  std::shared_ptr<engine::Sprite> m_fullSprite;
  bool m_defaultState = false;
  bool active = false;
  engine::Ref<engine::UiImage> image;
  engine::Ref<engine::Button> button;
  engine::EventToken clickToken = 0;
};

// The row of stars: a tap on a star fills it and every star before it.
class StarsBar : public engine::Component {
 public:
  std::string TypeName() const override { return "StarsBar"; }

  engine::Event<> Rated;

  // 0 until a star is chosen.
  int Rating() const { return rating; }
  void OnStarSelect(int starRating);

 protected:
  void Start() override;

 private:
  friend void ::RegisterUiComponents();
  std::vector<engine::Ref<StarItem>> m_stars;
  int rating = 0;
};

}  // namespace Yarrik_UI::Elements

// The rating popup's submit button: dim until a star is chosen.
class RateUsButton : public BaseButton {
 public:
  std::string TypeName() const override { return "RateUsButton"; }

  void SetOnOffSprite(bool state);
  // The picture of its toolkit button.
  engine::UiImage* ButtonImage() const;

 private:
  friend void RegisterUiComponents();
  std::shared_ptr<engine::Sprite> offSprite;
  std::shared_ptr<engine::Sprite> onSprite;
};

// Asks the SDK's rating prompt once per run, at the win of the fourth shown level; when the SDK
// agrees, shows the star popup. Four or five stars open the store page; then the popup goes.
class RateUsPopup : public BaseWindow {
 public:
  // Real seconds from the SDK's answer to the popup, and from the popup to its close button.
  static constexpr double ShowDelaySeconds = 1;
  static constexpr double CloseButtonDelaySeconds = 3;
  // The path of the store's application-details page, before the package identifier.
  static constexpr const char* StorePath = "/store/apps/details?id=";
  static constexpr const char* DefaultStoreHost = "store.rubout.example";

  std::string TypeName() const override { return "RateUsPopup"; }

  void Construct(Ombrel::VorlinService& vorlinService, Infrastructure::ProgressService& progressService,
                 Infrastructure::LevelService& levelService);

  // The "storeHost" setting: a bare host name. Anything else is refused with an error line and
  // the current host stays.
  static bool SetStoreHost(const std::string& host);
  static const std::string& StoreHost();
  // Empty when the application identifier is not a package name.
  static std::string GooglePlayLink();

  bool IsWaitingForWin() const { return subscribed; }

 protected:
  void OnAwake() override;
  // Subscribes on its first frame, after the level controller.
  void Start() override;

 private:
  friend void RegisterUiComponents();
  void Check();
  void ShowRateUs();
  void Unsubscribe();
  void ShowCustomPopUp();
  void OnRated();
  void Submit();
  void HideCustomPopUp();

  engine::Ref<Yarrik_UI::Elements::StarsBar> m_stars;
  engine::Ref<RateUsButton> m_rateButton;
  engine::Ref<BaseButton> m_closeButton;
  Ombrel::VorlinService* _vorlinService = nullptr;
  Infrastructure::ProgressService* _progressService = nullptr;
  Infrastructure::LevelService* _levelService = nullptr;
  const int m_rateUsLevel = 4;
  engine::EventToken levelWonToken = 0;
  bool subscribed = false;
};
