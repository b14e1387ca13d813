#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/puzzle_element.h"

// Acts once on the bodies of its object and its active descendants, at the first notification
// (after `delay` seconds of game time when it is above 0). Later notifications change nothing.
class ActivateRigidbody : public Ombrel::PuzzleElement {
 public:
  void Notify() override { Activate(); }

  bool activated() const { return activated_; }

  // Editor-set.
  float delay = 0;

 protected:
  void Awake() final;
  virtual void OnAwake() = 0;
  virtual void ActivateAction() = 0;

  // Collected when the element wakes.
  std::vector<engine::Ref<engine::Rigidbody2D>> rigidbody2Ds;

 private:
  void Activate();
  engine::Routine ActivateRoutine();

  bool activated_ = false;
};

// Holds its bodies kinematic until activated, then lets them fall as dynamic bodies.
class ActivateRigidbodyDynamic : public ActivateRigidbody {
 public:
  std::string TypeName() const override { return "ActivateRigidbodyDynamic"; }

 protected:
  void OnAwake() override;
  void ActivateAction() override;

 private:
  void SetRigidbodyType(engine::RigidbodyType2D type);
};

// Switches its bodies' simulation on.
class ActivateRigidbodySimulating : public ActivateRigidbody {
 public:
  std::string TypeName() const override { return "ActivateRigidbodySimulating"; }

 protected:
  void OnAwake() override {}
  void ActivateAction() override;
};

// Drives its bodies towards `speedVector` every physics step, for good; entering `stopArea`
// turns the target speed to zero, so they brake to rest.
class ActivateRigidbodyMoving : public ActivateRigidbody {
 public:
  std::string TypeName() const override { return "ActivateRigidbodyMoving"; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // Editor-set.
  engine::Vec2 speedVector;  // world units per second
  engine::Ref<engine::Collider2D> stopArea;

 protected:
  void OnAwake() override {}
  void ActivateAction() override;

 private:
  engine::Routine MovingRoutine();
};
