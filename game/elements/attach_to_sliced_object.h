#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"

namespace engine {
class Rigidbody2D;
}

// A body that freezes while it touches something solid and sticks to the first cut piece it
// touches, marking that piece as carrying an attachment.
class AttachToSlicedObject : public engine::Component {
 public:
  std::string TypeName() const override { return "AttachToSlicedObject"; }

  bool attached() const { return attached_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void TryAttach();

  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  engine::Ref<engine::Collider2D> ownCollider;
  // The anchor under the piece that this body follows once attached.
  engine::Ref<engine::GameObject> target;
  engine::ColliderList _collider2Ds;
  bool attached_ = false;
};
