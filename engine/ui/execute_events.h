#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Sending one event to the components that take it.
namespace execute_events {

// True when `go` has an active, enabled component implementing H.
template <class H>
bool CanHandle(const GameObject* go) {
  if (!go) return false;
  for (const auto& c : go->components()) {
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  }
  return false;
}

// The nearest object from `start` up through its ancestors that takes H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* go = start; go; go = go->parent()) {
    if (CanHandle<H>(go)) return go;
  }
  return nullptr;
}

// Calls `fn` on every active, enabled component of `go` implementing H; true when one did.
// A component switched off or destroyed by an earlier handler is skipped.
template <class H>
bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  if (!go) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components()) {
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  }
  bool handled = false;
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    (dynamic_cast<H*>(c)->*fn)(data);
    handled = true;
  }
  return handled;
}

// Sends to the nearest handler at or above `start`; returns the object that took it, or null.
template <class H>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
  GameObject* target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, data, fn);
  return target;
}

}  // namespace execute_events
}  // namespace engine
