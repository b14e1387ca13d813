/*
 * Turns toolkit clicks and pointer presses into sound, an event and looks. OnAwake subscribes
 * Click to the toolkit button; subclasses change the sound and pressed look through the virtual
 * steps and react to OnClicked. Pointer down and up touch only the look, independently of the
 * click.
 */
#include "game/ui/base_button.h"

#include "engine/core/transform.h"
#include "game/services/audio_service.h"

namespace {
constexpr float kPressedScale = 0.95f;
}  // namespace

void BaseButton::SetObjectsActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& go : objects) {
    if (go) go->SetActive(active);
  }
}

void BaseButton::Construct(AudioService& audioService, Ombrel::UIService& uiService) {
  _audioService = &audioService;
  _uiService = &uiService;
}

void BaseButton::OnAwake() {
  // The button needs the toolkit's button; one is added when the template forgot it.
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) button = gameObject()->AddComponent<engine::Button>();
  _button = button;
  button->onClick.Subscribe([this] { Click(); }, this);
}

void BaseButton::Click() {
  ClickSound();
  OnClicked.Raise();
}

void BaseButton::ClickSound() {
  // An item that never got Construct clicks silently but still raises OnClicked.
  if (_audioService) _audioService->ButtonUISound();
}

void BaseButton::SetState(bool state) {
  SetObjectsActive(onStateObjects, state);
  // Runs second, so an object in both lists ends inactive for true and active for false.
  SetObjectsActive(offStateObjects, !state);
}

void BaseButton::SetHoldButtonStyle() {
  transform().SetLocalScale({kPressedScale, kPressedScale, kPressedScale});
  SetObjectsActive(onHoldButtonObjects, true);
}

void BaseButton::SetDefaultStyle() {
  transform().SetLocalScale({1, 1, 1});
  SetObjectsActive(onHoldButtonObjects, false);
}

void BaseButton::OnPointerDown(engine::PointerEventData&) { SetHoldButtonStyle(); }
void BaseButton::OnPointerUp(engine::PointerEventData&) { SetDefaultStyle(); }
