#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Base of every behaviour on a game object. Lifecycle: Awake at first activation, OnEnable and
// OnDisable with the effective enabled state, Start before the first Update, Update, LateUpdate,
// FixedUpdate, OnDestroy.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  // The registered type name, as templates and error messages spell it.
  virtual std::string TypeName() const { return "Component"; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Routines owned by this component: the first step runs at once; they end when the object is
  // deactivated or destroyed or when stopped, not when the component is disabled.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Physics messages, delivered to every component of the collider's object and of its body's
  // object, enabled or not.
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  // Instead of OnTriggerExit2D when the other collider was destroyed while touching; it is named by
  // its Collider2D::id().
  virtual void OnTriggerExitDestroyed2D(std::uint64_t) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool pendingDestroy_ = false;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace engine
