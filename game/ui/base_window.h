#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/ui/base_ui_item.h"

namespace Ombrel {
class UIService;
}
class BaseButton;

// An item that its close buttons hide. Every window derives from it.
class BaseWindow : public BaseUiItem {
 public:
  void Construct(Ombrel::UIService& uiService);

 protected:
  // Subclasses that override it run this first.
  void OnAwake() override;

  std::vector<engine::Ref<BaseButton>> CloseButtons;
  Ombrel::UIService* _uiService = nullptr;

 private:
  friend void RegisterUiComponents();
};

// A window that only shows, hides and closes.
class DefaultWindow : public BaseWindow {
 public:
  std::string TypeName() const override { return "DefaultWindow"; }
};
