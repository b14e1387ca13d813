#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Tracks the one live GL context. GL objects remember the generation they were made in and are
// deleted only while that same context is current: a texture that outlives its display must not
// free a name that now belongs to a later context.
class GlContext {
 public:
  static bool Alive();
  static uint64_t Generation();

  // Called by the display right after its context is current / right before it is destroyed.
  static void Begin();
  static void End();

  // Context-wide caches (built-in shaders, the temporary pool, the copy quad) register here and
  // are dropped while the context is still current.
  static void AtShutdown(std::function<void()> hook);
};

// Owns one GL object name and deletes it with `deleter` if its context is still the live one.
class GlObject {
 public:
  using Deleter = void (*)(unsigned id);
  GlObject() = default;
  GlObject(unsigned id, Deleter deleter) : id_(id), generation_(GlContext::Generation()), deleter_(deleter) {}
  ~GlObject() { Reset(); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& o) noexcept { *this = static_cast<GlObject&&>(o); }
  GlObject& operator=(GlObject&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = o.id_;
      generation_ = o.generation_;
      deleter_ = o.deleter_;
      o.id_ = 0;
    }
    return *this;
  }

  unsigned id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Made in the context that is live now (a stale name must not be used).
  bool IsCurrent() const { return id_ != 0 && GlContext::Alive() && generation_ == GlContext::Generation(); }
  void Reset();

 private:
  unsigned id_ = 0;
  uint64_t generation_ = 0;
  Deleter deleter_ = nullptr;
};

}  // namespace engine
