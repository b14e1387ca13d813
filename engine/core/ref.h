#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace engine {

// Shared liveness flag of one engine object. Handles keep the flag, never the object.
struct Lifetime {
  bool alive = true;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
 public:
  Object() : lifetime_(std::make_shared<Lifetime>()) {}
  virtual ~Object() { lifetime_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
  // False once the object has really been destroyed (end of frame, or at once for DestroyImmediate).
  bool IsAlive() const { return lifetime_->alive; }

 protected:
  void MarkDead() { lifetime_->alive = false; }

 private:
  std::shared_ptr<Lifetime> lifetime_;
};

[[noreturn]] inline void RefDereferencedDead() {
  std::fputs("fatal: dereferenced a Ref to a destroyed object\n", stderr);
  std::abort();
}

// Weak handle to an engine object, or to an interface a component implements.
// Tests false once the object is destroyed; never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
  Ref(U* object) : lifetime_(object ? object->lifetime() : nullptr), ptr_(object) {}
  Ref(std::shared_ptr<Lifetime> lifetime, T* ptr) : lifetime_(std::move(lifetime)), ptr_(ptr) {
    if (!ptr_) lifetime_.reset();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : lifetime_(other.lifetime_), ptr_(other.ptr_) {}

  T* get() const { return (lifetime_ && lifetime_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) RefDereferencedDead();
    return p;
  }
  T& operator*() const { return *operator->(); }

  // Identity comparison; two dead handles to different objects stay different.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(ptr_) == static_cast<const void*>(other.ptr_);
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }
  void reset() {
    lifetime_.reset();
    ptr_ = nullptr;
  }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Lifetime> lifetime_;
  T* ptr_ = nullptr;
};

// A handle to interface I of an object, or empty when the object does not implement it.
template <class I, class U>
Ref<I> RefAs(U* object) {
  if (!object) return {};
  I* iface = dynamic_cast<I*>(object);
  if (!iface) return {};
  return Ref<I>(object->lifetime(), iface);
}

template <class I, class U>
Ref<I> RefAs(const Ref<U>& ref) {
  return RefAs<I>(ref.get());
}

}  // namespace engine
