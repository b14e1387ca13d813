/*
 * Implements two settings panels, a popup window and a slide-out group, plus the button that opens
 * the popup. Both panels share the helpers below: a click flips a switch in the settings service,
 * and the button is then drawn from the stored value, so the service stays the single source of
 * state. The slide-out group also runs two coroutines, one moving the group and one turning the
 * gear, which share the _opened flag.
 */
#include "game/ui/settings_panels.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/services/settings_service.h"
#include "game/services/vorlin_app.h"
#include "game/ui/debug_service.h"
#include "game/ui/ui_service.h"

namespace {

// A panel may lack any of its buttons; this and OnClick skip an empty reference, so the panels
// need no tests of their own.
void SetButtonState(const engine::Ref<BaseButton>& button, bool state) {
  if (button) button->SetState(state);
}

void OnClick(const engine::Ref<BaseButton>& button, const engine::Object* owner, std::function<void()> fn) {
  if (button) button->OnClicked.Subscribe(std::move(fn), owner);
}

// Flips one switch in the store and shows its new state on the button.
void ToggleSwitch(SettingsService& settings, const engine::Ref<BaseButton>& button,
                  bool (SettingsService::*isOn)() const, void (SettingsService::*setOn)(bool)) {
  (settings.*setOn)(!(settings.*isOn)());
  // Reads the switch back instead of reusing the value just written, so the button shows what the
  // store really holds.
  SetButtonState(button, (settings.*isOn)());
}

// Does nothing without a service or without a handler attached to it.
void RaiseDebug(Ombrel::DebugService* debugService) {
  if (debugService && debugService->OnDebugClicked) debugService->OnDebugClicked.Invoke();
}

// Both panels: every read goes back to the stored switch.
void ShowSwitches(const SettingsService& settings, const engine::Ref<BaseButton>& sound,
                  const engine::Ref<BaseButton>& vibro, const engine::Ref<BaseButton>& music,
                  const engine::Ref<BaseButton>& debug, bool isDebug) {
  SetButtonState(sound, settings.IsSoundOn());
  SetButtonState(vibro, settings.IsVibroOn());
  SetButtonState(music, settings.IsMusicOn());
  // Switches the whole object off, not just its picture, which is what keeps it out of the button
  // count in SettingsUI::OnAwake.
  if (debug) debug->gameObject()->SetActive(isDebug);
}

}  // namespace

namespace Ombrel {

// ---------------------------------------------------------------- settings button

void SettingsButton::OnAwake() {
  BaseButton::OnAwake();
  OnClicked.Subscribe(
      [this] {
        if (_uiService) _uiService->OpenSettings();
      },
      this);
}

// ---------------------------------------------------------------- settings window

void SettingsPopUp::Construct(SettingsService& settingsService, DebugService& debugService) {
  _settingsService = &settingsService;
  _debugService = &debugService;
}

void SettingsPopUp::OnAwake() {
  BaseWindow::OnAwake();
  if (!_settingsService || !_uiService) {
    engine::Log::Error("SettingsPopUp on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _uiService->OnSettingsWindowCalled.Subscribe([this] { Show(); }, this);
  // Music alone is followed by event here, so a change announced by the service reaches the button
  // even when the click was made elsewhere.
  _settingsService->OnMusicStateChanged.Subscribe(
      [this](bool state) { SetButtonState(m_musicButton, state); }, this);
  OnClick(m_soundButton, this, [this] { ToggleSound(); });
  OnClick(m_musicButton, this, [this] { ToggleMusic(); });
  OnClick(m_vibroButton, this, [this] { ToggleVibro(); });
  OnClick(m_debugButton, this, [this] { ToggleDebug(); });
  OnClick(m_gdprButton, this, [this] { RevokeGdpr(); });
  OnClick(m_supportButton, this, [this] { OpenSupport(); });
  UpdateIcons();
}

// Needs both services; OnAwake calls it only after testing them.
void SettingsPopUp::UpdateIcons() {
  ShowSwitches(*_settingsService, m_soundButton, m_vibroButton, m_musicButton, m_debugButton,
               _uiService->IsDebug);
}

void SettingsPopUp::ToggleSound() {
  ToggleSwitch(*_settingsService, m_soundButton, &SettingsService::IsSoundOn, &SettingsService::SetIsSoundOn);
}

void SettingsPopUp::ToggleMusic() {
  ToggleSwitch(*_settingsService, m_musicButton, &SettingsService::IsMusicOn, &SettingsService::SetIsMusicOn);
}

void SettingsPopUp::ToggleVibro() {
  ToggleSwitch(*_settingsService, m_vibroButton, &SettingsService::IsVibroOn, &SettingsService::SetIsVibroOn);
}

void SettingsPopUp::ToggleDebug() { RaiseDebug(_debugService); }

void SettingsPopUp::OpenSupport() {
  // Without an SDK the click has no effect.
  if (engine::PublisherSdk* sdk = VorlinApp::Sdk()) sdk->SupportPage("");
}

}  // namespace Ombrel

// ---------------------------------------------------------------- slide-out group

void SettingsUI::Construct(SettingsService& settingsService, Ombrel::DebugService& debugService,
                           Infrastructure::LevelService& levelService, Ombrel::UIService& uiService) {
  _settingsService = &settingsService;
  _debugService = &debugService;
  _levelService = &levelService;
  _uiService = &uiService;
}

void SettingsUI::OnAwake() {
  BaseWindow::OnAwake();
  // The debug service is left out of this test because RaiseDebug accepts a null one.
  if (!_settingsService || !_levelService || !_uiService) {
    engine::Log::Error("SettingsUI on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _opened = false;
  _settingsService->OnMusicStateChanged.Subscribe(
      [this](bool state) { SetButtonState(m_musicButton, state); }, this);
  OnClick(m_soundButton, this, [this] { ToggleSound(); });
  OnClick(m_musicButton, this, [this] { ToggleMusic(); });
  OnClick(m_vibroButton, this, [this] { ToggleVibro(); });
  OnClick(m_debugButton, this, [this] { ToggleDebug(); });
  OnClick(m_gdprButton, this, [this] { RevokeGdpr(); });
  OnClick(m_settingsButton, this, [this] { SlideAnim(); });
  // A reset closes an open group and leaves a closed one alone; without the test it would slide a
  // closed group open.
  _levelService->OnResetDataBetweenLevels.Subscribe(
      [this] {
        if (_opened) SlideAnim();
      },
      this);
  UpdateIcons();

  if (!m_buttonGroup) {
    engine::Log::Error("SettingsUI on '" + gameObject()->Path() + "': field 'm_buttonGroup' is not set");
    return;
  }
  // Counted after UpdateIcons, so a hidden debug button takes no room.
  _numObjectsInGroup =
      static_cast<int>(m_buttonGroup->gameObject()->GetComponentsInChildren<BaseButton>(false).size());
  _startGroupPos = m_buttonGroup->anchoredPosition().y;
  // Opening moves the group towards smaller y. Three active buttons put the target 3 *
  // SpacePerButton + OpenMargin below the start. The count is taken once, so buttons switched on
  // or off later do not change the distance.
  _openedGroupPos = _startGroupPos - static_cast<float>(_numObjectsInGroup * SpacePerButton) - OpenMargin;
}

void SettingsUI::UpdateIcons() {
  ShowSwitches(*_settingsService, m_soundButton, m_vibroButton, m_musicButton, m_debugButton,
               _uiService->IsDebug);
}

void SettingsUI::ToggleSound() {
  ToggleSwitch(*_settingsService, m_soundButton, &SettingsService::IsSoundOn, &SettingsService::SetIsSoundOn);
}

void SettingsUI::ToggleMusic() {
  ToggleSwitch(*_settingsService, m_musicButton, &SettingsService::IsMusicOn, &SettingsService::SetIsMusicOn);
}

void SettingsUI::ToggleVibro() {
  ToggleSwitch(*_settingsService, m_vibroButton, &SettingsService::IsVibroOn, &SettingsService::SetIsVibroOn);
}

void SettingsUI::ToggleDebug() { RaiseDebug(_debugService); }

void SettingsUI::SlideAnim() {
  // Clicks during a slide are dropped, not queued. The flag follows the slide alone, not the
  // gear's turn.
  if (_isAnimatingNow || !m_buttonGroup) return;
  StartCoroutine(SlideAnimation());
  StartCoroutine(SettingsButtonAnimation());
}

// Never snapped to the target: opening stops at the first position within a unit of it, which can
// lie up to one step beyond; closing returns exactly, since every step is the same.
engine::Routine SettingsUI::SlideAnimation() {
  _isAnimatingNow = true;
  const bool opening = !_opened;
  // Tested again after every frame, because the group may be destroyed while the coroutine waits.
  // The loop then ends and the flag below is still cleared.
  while (m_buttonGroup) {
    const engine::Vec2 at = m_buttonGroup->anchoredPosition();
    // With a start of 0 and an open target of -300, opening goes on while y is above -299 and
    // closing while y is below -1.
    const bool more = opening ? at.y > _openedGroupPos + 1 : at.y < _startGroupPos - 1;
    if (!more) break;
    m_buttonGroup->SetAnchoredPosition({at.x, at.y + (opening ? -SlideStep : SlideStep)});
    co_await engine::NextFrame();
  }
  _isAnimatingNow = false;
  // Flipped only when the slide ends, so _opened names the old state for as long as the group
  // moves.
  _opened = !_opened;
  co_await engine::NextFrame();
}

// Brings the rotation into the range from 0 up to 360, so the turn can compare it with a plain
// limit: 370 gives 10, and -60 gives 300. The button must exist; SettingsButtonAnimation tests it
// before each call.
float SettingsUI::GearAngle() const {
  const float angle = std::fmod(m_settingsButton->transform().localRotation(), 360.0f);
  return angle < 0 ? angle + 360.0f : angle;
}

engine::Routine SettingsUI::SettingsButtonAnimation() {
  if (!m_settingsButton) co_return;
  // Direction as it stood at the click: the slide may finish first and flip _opened.
  const bool closing = _opened;
  // The gear turns the same way in both directions of the slide: from rest at 0 up to 151 when
  // opening, and from 150 up to 300 when closing.
  _finalZRotSettingsButton = closing ? 300.0f : 151.0f;
  while (m_settingsButton && GearAngle() < _finalZRotSettingsButton) {
    m_settingsButton->transform().SetLocalRotation(GearAngle() + GearStep);
    co_await engine::NextFrame();
  }
  if (!m_settingsButton) co_return;
  // The loop may stop past its limit by part of a step, so the rest angle is set outright: 150
  // when open, 0 when closed. The next turn therefore starts from a known angle.
  m_settingsButton->transform().SetLocalRotation(closing ? 0.0f : 150.0f);
  co_await engine::NextFrame();
}
