#pragma once

#include "engine/core/event.h"

namespace Ombrel {

// Relays the settings panels' debug buttons to the debug level switcher.
class DebugService {
 public:
  DebugService() = default;
  DebugService(const DebugService&) = delete;
  DebugService& operator=(const DebugService&) = delete;

  engine::Callback<> OnDebugClicked;
};

}  // namespace Ombrel
