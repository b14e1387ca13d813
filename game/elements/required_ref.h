#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

// A reference that an element cannot work without is a level-design fault: say which object and
// field at wake-up, so the level is fixed instead of failing mid-play. Returns `present`.
inline bool RequireRef(bool present, const engine::Component& owner, const std::string& field) {
  if (!present)
    engine::Log::Error(owner.TypeName() + " on '" + owner.gameObject()->Path() + "': required field '" +
                       field + "' references nothing");
  return present;
}
