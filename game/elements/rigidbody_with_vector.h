#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level/puzzle_element.h"

namespace engine {
class Rigidbody2D;
}

// Pushes the body on its own object with `vector` for one physics step: once before the first
// frame, or, with needNotify, at every notification instead.
class RigidbodyWithVector : public Ombrel::PuzzleElement {
 public:
  std::string TypeName() const override { return "RigidbodyWithVector"; }

  void Notify() override;

  // Editor-set.
  engine::Vec2 vector;  // a force
  bool needNotify = false;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Rigidbody2D> rigidbody2D;
};
