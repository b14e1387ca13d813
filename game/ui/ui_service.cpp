/*
 * Raises the interface hub's two events; a call made while nobody has subscribed does nothing.
 */
#include "game/ui/ui_service.h"

namespace Ombrel {

void UIService::OpenSettings() {
  if (OnSettingsWindowCalled.HasSubscribers()) OnSettingsWindowCalled.Raise();
}

void UIService::UpdateFailImagePos(engine::Vec2 canvasPos) {
  if (OnFailImagePosUpdated.HasSubscribers()) OnFailImagePosUpdated.Raise(canvasPos);
}

}  // namespace Ombrel
