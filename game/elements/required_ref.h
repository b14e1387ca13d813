#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

// What an element cannot work without is a level-design fault: say which object and field at
// wake-up, so the level is fixed instead of failing mid-play. Both return `present`.

// An editor-set reference.
inline bool RequireRef(bool present, const engine::Component& owner, const std::string& field) {
  if (!present)
    engine::Log::Error(owner.TypeName() + " on '" + owner.gameObject()->Path() + "': required field '" +
                       field + "' references nothing");
  return present;
}

// A companion component the element finds on its own object ("a collider").
inline bool RequireOwn(bool present, const engine::Component& owner, const std::string& what) {
  if (!present)
    engine::Log::Error(owner.TypeName() + " on '" + owner.gameObject()->Path() + "': needs " + what +
                       " on its own object");
  return present;
}
