#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Ombrel {

// The user-interface hub for the whole run: the debug flag, the settings-window request and the
// lose picture's position for the level now starting.
class UIService {
 public:
  explicit UIService(bool isDebug = false) : IsDebug(isDebug) {}
  UIService(const UIService&) = delete;
  UIService& operator=(const UIService&) = delete;

  const bool IsDebug;
  engine::Event<> OnSettingsWindowCalled;
  // A local position within the picture's parent on the lose window; zero means its default place.
  engine::Event<engine::Vec2> OnFailImagePosUpdated;

  void OpenSettings();
  void UpdateFailImagePos(engine::Vec2 canvasPos);
};

}  // namespace Ombrel
