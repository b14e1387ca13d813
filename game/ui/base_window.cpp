/*
 * Subscribes Hide to each assigned close button during initialisation; empty entries in the list
 * are skipped.
 */
#include "game/ui/base_window.h"

#include "game/ui/base_button.h"

void BaseWindow::Construct(Ombrel::UIService& uiService) { _uiService = &uiService; }

void BaseWindow::OnAwake() {
  for (const engine::Ref<BaseButton>& button : CloseButtons) {
    if (!button) continue;
    button->OnClicked.Subscribe([this] { Hide(); }, this);
  }
}
