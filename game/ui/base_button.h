#pragma once

// game/ui: the user interface (items, windows, buttons, labels, popups, the hold area); built on
// game/level and game/services.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/base_ui_item.h"

class AudioService;
namespace Ombrel {
class UIService;
}

// An item with a toolkit button: a click sound, a click event, on and off state objects and a
// pressed look. Every button derives from it.
class BaseButton : public BaseUiItem, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // Raised on every click, after the click sound.
  engine::Event<> OnClicked;

  void Construct(AudioService& audioService, Ombrel::UIService& uiService);

  // On objects follow `state`, then off objects the opposite.
  virtual void SetState(bool state);
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  // Hooks up the toolkit button on this object. Subclasses that override it run this first.
  void OnAwake() override;
  virtual void ClickSound();
  virtual void SetHoldButtonStyle();
  virtual void SetDefaultStyle();
  static void SetObjectsActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);

  engine::Ref<engine::Button> _button;
  AudioService* _audioService = nullptr;
  Ombrel::UIService* _uiService = nullptr;
  std::vector<engine::Ref<engine::GameObject>> onStateObjects;
  std::vector<engine::Ref<engine::GameObject>> offStateObjects;
  std::vector<engine::Ref<engine::GameObject>> onHoldButtonObjects;

 private:
  friend void RegisterUiComponents();
  void Click();
};

class DefaultButton : public BaseButton {
 public:
  std::string TypeName() const override { return "DefaultButton"; }
};

// An invisible area that closes a window: no sound and no pressed look, though a release still
// restores the default look.
class CloseSpace : public BaseButton {
 public:
  std::string TypeName() const override { return "CloseSpace"; }

 protected:
  void ClickSound() override {}
  void SetHoldButtonStyle() override {}
};
