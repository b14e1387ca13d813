/*
 * Keeps a prebuilt panel in step with the advertisement the SDK reports. Create makes the object
 * tree once, hidden; from then on LateUpdate asks the SDK for its overlay and passes the answer to
 * Show, which switches the panel. Only the panel is switched, while the root that carries this
 * component is left alone. Presses are not handled here: Application passes them to the SDK while
 * an ad is up.
 */
#include "app/ad_screen.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace app {
namespace {

// Far above the game's own canvases.
constexpr int kAdSortingOrder = 30000;

// Anchors and pivot all sit at the parent's (0, 0) corner, so `r` reads as a plain offset and size
// in the parent's units.
engine::GameObject* Box(engine::Scene& scene, const char* name, engine::GameObject* parent, engine::Rect r) {
  engine::GameObject* go = scene.CreateGameObject(name, parent);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta(r.size());
  rect->SetAnchoredPosition(r.min());
  return go;
}

engine::Text* Label(engine::Scene& scene, const char* name, engine::GameObject* parent, engine::Rect r,
                    const std::string& text, int size) {
  auto* label = Box(scene, name, parent, r)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  // A label is only a picture and must not catch the pointer.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace

AdScreen* AdScreen::Create(engine::Scene& scene, const engine::PublisherSdk* sdk) {
  engine::GameObject* root = scene.CreateGameObject("AdScreen");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kAdSortingOrder);
  scene.runtime()->DontDestroyOnLoad(root);
  AdScreen* screen = root->AddComponent<AdScreen>(sdk);
  // Build hangs its objects under gameObject(), so it runs after AddComponent and not from the
  // constructor.
  screen->Build();
  return screen;
}

void AdScreen::Build() {
  engine::Scene& scene = *gameObject()->scene();
  panel_ = Box(scene, "Panel", gameObject(), {0, 0, 1080, 2340});
  panel_->AddComponent<engine::UiImage>()->SetColor({0.08f, 0.09f, 0.12f, 0.96f});
  Label(scene, "Title", panel_, {0, 1300, 1080, 160}, engine::PublisherSdk::kOverlayTitle, 96);
  countdown_ = Label(scene, "Countdown", panel_, {0, 1120, 1080, 120}, "", 64);
  // The control is drawn at the SDK's own rectangle, so the position is defined in one place.
  const engine::Rect close = engine::PublisherSdk::kCloseRect;
  close_ = Box(scene, "Close", panel_, close);
  close_->AddComponent<engine::UiImage>()->SetColor({0.3f, 0.32f, 0.38f, 1});
  Label(scene, "Cross", close_, {0, 0, close.width, close.height}, "X", 72);
  // Must match showing_, which starts false: Show(false) would return early and leave an active
  // panel on screen.
  panel_->SetActive(false);
}

void AdScreen::Show(bool on) {
  if (showing_ == on) return;
  showing_ = on;
  panel_->SetActive(on);
}

void AdScreen::LateUpdate() {
  // Without an SDK there is no overlay, so the panel stays hidden.
  std::optional<engine::AdOverlay> overlay = sdk_ ? sdk_->Overlay() : std::nullopt;
  Show(overlay.has_value());
  if (overlay) {
    // Drawn only once it takes presses.
    close_->SetActive(overlay->closeArmed);
    // Rounded up, so 4.2 shows as 5 and 0.3 as 1; 0 appears only when no time is left, and a
    // negative rest is held at 0.
    int seconds = static_cast<int>(std::ceil(std::max(0.0, overlay->secondsLeft)));
    countdown_->SetText(std::to_string(seconds) + (overlay->rewarded ? " s  (reward)" : " s"));
  }
}

}  // namespace app
