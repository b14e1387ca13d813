#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Raised into the awaiting caller when asynchronous work fails.
class TaskError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

void LogUnobservedTaskFailure(const std::exception_ptr& error);

// Task frames own themselves until they complete. Those still suspended when the last runtime goes
// away can never resume; they are registered so the runtime can free them at shutdown.
void RegisterTaskFrame(std::coroutine_handle<> frame);
void UnregisterTaskFrame(std::coroutine_handle<> frame);
void DestroyPendingTaskFrames();

struct RegisterFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    RegisterTaskFrame(h);
    return false;  // run on at once: a task starts synchronously
  }
  void await_resume() const noexcept {}
};

struct TaskStateBase {
  bool done = false;
  bool observed = false;
  std::exception_ptr error;
  std::vector<std::coroutine_handle<>> waiters;
  std::vector<std::function<void()>> callbacks;

  ~TaskStateBase() {
    if (error && !observed) LogUnobservedTaskFailure(error);
  }

  void Finish() {
    done = true;
    auto ws = std::move(waiters);
    auto cbs = std::move(callbacks);
    waiters.clear();
    callbacks.clear();
    if (error && (!ws.empty() || !cbs.empty())) observed = true;
    for (auto& cb : cbs) cb();
    for (auto h : ws) h.resume();
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

}  // namespace detail

// Asynchronous work on the main thread. A task runs synchronously up to its first real wait;
// awaiting a task that is already complete continues inline. The coroutine frame lives until it
// completes whether or not anyone holds the task; a failure nobody observed is logged.
template <class T = void>
class Task {
 public:
  using State = detail::TaskState<T>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
      std::shared_ptr<State> state = h.promise().state;
      detail::UnregisterTaskFrame(h);
      h.destroy();
      state->Finish();
    }
    void await_resume() const noexcept {}
  };

  struct PromiseBase {
    std::shared_ptr<State> state = std::make_shared<State>();
    Task get_return_object() { return Task(state); }
    detail::RegisterFrameAwaiter initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
  };

  struct ValuePromise : PromiseBase {
    template <class U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
    }
  };
  struct VoidPromise : PromiseBase {
    void return_void() {}
  };
  using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return static_cast<bool>(state_); }
  bool IsDone() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error; }
  std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }

  // The value of a completed task; rethrows its failure.
  decltype(auto) Result() const {
    if (!state_ || !state_->done) throw TaskError("task result read before completion");
    state_->observed = true;
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return (*state_->value);
  }

  // Runs `fn` when the task completes (at once when it already has).
  void OnCompleted(std::function<void()> fn) const {
    if (!state_) return;
    if (state_->done) {
      if (state_->error) state_->observed = true;
      fn();
    } else {
      state_->callbacks.push_back(std::move(fn));
    }
  }

  bool await_ready() const noexcept { return !state_ || state_->done; }
  void await_suspend(std::coroutine_handle<> h) const { state_->waiters.push_back(h); }
  decltype(auto) await_resume() const {
    if (!state_) throw TaskError("awaited an empty task");
    state_->observed = true;
    if (state_->error) std::rethrow_exception(state_->error);
    // Several callers may await one task, so each gets its own copy where the type allows it.
    if constexpr (std::is_copy_constructible_v<T>) {
      return T(*state_->value);
    } else if constexpr (!std::is_void_v<T>) {
      return std::move(*state_->value);
    }
  }

 private:
  std::shared_ptr<State> state_;
};

// A task completed from outside (a load handle, a timer).
template <class T = void>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<typename Task<T>::State>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }
  bool IsDone() const { return state_->done; }

  template <class U = T>
    requires(!std::is_void_v<U>)
  void SetResult(U value) {
    if (state_->done) return;
    state_->value.emplace(std::move(value));
    state_->Finish();
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    if (state_->done) return;
    state_->Finish();
  }
  void SetError(std::exception_ptr error) {
    if (state_->done) return;
    state_->error = std::move(error);
    state_->Finish();
  }
  void SetError(const std::string& message) { SetError(std::make_exception_ptr(TaskError(message))); }

 private:
  std::shared_ptr<typename Task<T>::State> state_;
};

// A task that completes at the continuation point of the first frame at which `seconds` of real
// time have passed.
Task<void> DelayRealSeconds(double seconds);
// A task that completes at the next frame's continuation point.
Task<void> NextFrameTask();

}  // namespace engine
