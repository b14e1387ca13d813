#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// Handle of a started routine; empty when the routine could not start. Stays valid (and simply
// finished) after the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, FixedStep, Until, Routine };
  Kind kind = Kind::None;
  double until = 0;               // game or real time to reach
  std::int64_t frame = 0;         // frame or fixed step count at suspension
  std::function<bool()> predicate;
  RoutineHandle other;
};

// A cooperative routine owned by a component (C++20 coroutine). Write it as a member function
// returning Routine with parameters taken by value, and start it with Component::StartCoroutine.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    bool finished = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

namespace detail {
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame(): resume in the next frame's routine step.
detail::RoutineAwaiter NextFrame();
// co_await WaitForSeconds(t): resume once scaled game time has advanced by t.
detail::RoutineAwaiter WaitForSeconds(double seconds);
// co_await WaitForRealSeconds(t): resume once real time has advanced by t.
detail::RoutineAwaiter WaitForRealSeconds(double seconds);
// co_await WaitForFixedStep(): resume after the next fixed physics step.
detail::RoutineAwaiter WaitForFixedStep();
// co_await WaitUntil(pred): checked once a frame from the next frame on.
detail::RoutineAwaiter WaitUntil(std::function<bool()> predicate);
detail::RoutineAwaiter WaitWhile(std::function<bool()> predicate);
// co_await WaitForRoutine(h): resume in the frame step after routine h has ended.
detail::RoutineAwaiter WaitForRoutine(RoutineHandle other);

}  // namespace engine
