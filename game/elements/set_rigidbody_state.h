#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/puzzle_element.h"

// Sets the simulated flag and then the body type of its own body, or of every body on its object
// and its active descendants; on every notification.
class SetRigidbodyState : public Ombrel::PuzzleElement {
 public:
  std::string TypeName() const override { return "SetRigidbodyState"; }

  void Notify() override {
    if (NotifyAction) NotifyAction();
  }

  // Editor-set.
  bool simulated = false;
  bool includeAllChilds = false;
  engine::RigidbodyType2D _rigidbodyType2D = engine::RigidbodyType2D::Dynamic;

 protected:
  void Awake() override;

 private:
  void NotifyOne();
  void NotifyAll();
  void Apply(engine::Rigidbody2D& body) const;

  std::vector<engine::Ref<engine::Rigidbody2D>> _rigidbody2Ds;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  std::function<void()> NotifyAction;
};
