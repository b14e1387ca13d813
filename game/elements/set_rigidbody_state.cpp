/*
 * Picks single-body or list mode at wake-up and stores it as the action Notify runs, so changing
 * includeAllChilds later has no effect.
 */
#include "game/elements/set_rigidbody_state.h"

#include "engine/core/game_object.h"

void SetRigidbodyState::Awake() {
  if (includeAllChilds) {
    // The list is taken once: bodies added or activated later are not touched, unlike NotifyOne,
    // which looks again while it has none.
    for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody2D>(false))
      _rigidbody2Ds.emplace_back(body);
    NotifyAction = [this] { NotifyAll(); };
  } else {
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    NotifyAction = [this] { NotifyOne(); };
  }
}

void SetRigidbodyState::NotifyOne() {
  // The body may have been added after wake-up.
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  if (_rigidbody2D) Apply(*_rigidbody2D);
}

void SetRigidbodyState::NotifyAll() {
  for (const auto& body : _rigidbody2Ds)
    if (body) Apply(*body);
}

void SetRigidbodyState::Apply(engine::Rigidbody2D& body) const {
  body.SetSimulated(simulated);
  body.SetBodyType(_rigidbodyType2D);
}
