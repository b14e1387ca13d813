#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/base_button.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_components.h"

class SettingsService;
namespace Infrastructure {
class LevelService;
}

namespace Ombrel {

class DebugService;

// Opens the settings window.
class SettingsButton : public BaseButton {
 public:
  std::string TypeName() const override { return "SettingsButton"; }

 protected:
  void OnAwake() override;
};

// The settings window: sound, music and vibration switches, the support page and, in debug
// builds, the level switcher's button.
class SettingsPopUp : public BaseWindow {
 public:
  std::string TypeName() const override { return "SettingsPopUp"; }

  void Construct(SettingsService& settingsService, DebugService& debugService);

 protected:
  void OnAwake() override;

 private:
  friend void ::RegisterUiComponents();
  void UpdateIcons();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibro();
  void ToggleDebug();
  void RevokeGdpr() {}
  void OpenSupport();

  engine::Ref<BaseButton> m_vibroButton;
  engine::Ref<BaseButton> m_soundButton;
  engine::Ref<BaseButton> m_musicButton;
  engine::Ref<BaseButton> m_gdprButton;
  engine::Ref<BaseButton> m_debugButton;
  engine::Ref<BaseButton> m_supportButton;
  SettingsService* _settingsService = nullptr;
  DebugService* _debugService = nullptr;
};

}  // namespace Ombrel

// The slide-out settings group under a gear that turns while the group moves. Its switches do
// what the settings window's do; the group slides back in between levels.
class SettingsUI : public BaseWindow {
 public:
  // Anchored units the group moves per frame, and per button when it opens.
  static constexpr float SlideStep = 60;
  static constexpr int SpacePerButton = 200;
  static constexpr int OpenMargin = 50;
  // Degrees the gear turns per frame.
  static constexpr float GearStep = 20;

  std::string TypeName() const override { return "SettingsUI"; }

  void Construct(SettingsService& settingsService, Ombrel::DebugService& debugService,
                 Infrastructure::LevelService& levelService, Ombrel::UIService& uiService);

  // Opens the group when closed and closes it when open; ignored while it slides.
  void SlideAnim();

  bool IsOpened() const { return _opened; }
  bool IsAnimatingNow() const { return _isAnimatingNow; }
  int NumObjectsInGroup() const { return _numObjectsInGroup; }
  float StartGroupPos() const { return _startGroupPos; }
  float OpenedGroupPos() const { return _openedGroupPos; }

 protected:
  void OnAwake() override;

 private:
  friend void RegisterUiComponents();
  void UpdateIcons();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibro();
  void ToggleDebug();
  void RevokeGdpr() {}
  engine::Routine SlideAnimation();
  engine::Routine SettingsButtonAnimation();
  float GearAngle() const;

  engine::Ref<BaseButton> m_settingsButton;
  engine::Ref<BaseButton> m_vibroButton;
  engine::Ref<BaseButton> m_soundButton;
  engine::Ref<BaseButton> m_musicButton;
  engine::Ref<BaseButton> m_gdprButton;
  engine::Ref<BaseButton> m_debugButton;
  engine::Ref<engine::RectTransform> m_buttonGroup;

  bool _opened = false;
  bool _isAnimatingNow = false;
  float _finalZRotSettingsButton = 0;
  int _numObjectsInGroup = 0;
  float _startGroupPos = 0;
  float _openedGroupPos = 0;

  SettingsService* _settingsService = nullptr;
  Ombrel::DebugService* _debugService = nullptr;
  Infrastructure::LevelService* _levelService = nullptr;
};
