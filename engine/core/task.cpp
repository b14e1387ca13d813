/*
 * Completes timed tasks from callbacks posted to the current runtime, and keeps a registry of
 * unfinished coroutine frames so that they can be freed at shutdown.
 */
#include "engine/core/task.h"

#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace detail {
void LogUnobservedTaskFailure(const std::exception_ptr& error) {
  try {
    // An exception_ptr gives no direct access to its message, so it is rethrown to reach what().
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("asynchronous work failed and nobody awaited it: ") + e.what());
  } catch (...) {
    Log::Error("asynchronous work failed and nobody awaited it");
  }
}
namespace {
std::unordered_set<void*>& PendingFrames() {
  static std::unordered_set<void*> frames;
  return frames;
}
}  // namespace

void RegisterTaskFrame(std::coroutine_handle<> frame) { PendingFrames().insert(frame.address()); }

void UnregisterTaskFrame(std::coroutine_handle<> frame) { PendingFrames().erase(frame.address()); }

void DestroyPendingTaskFrames() {
  // Destroying one frame may drop the last hold on others; take them one at a time.
  while (!PendingFrames().empty()) {
    void* address = *PendingFrames().begin();
    // destroy() does not pass through FinalAwaiter, which normally unregisters a frame; left in
    // the set, this one would be destroyed twice.
    PendingFrames().erase(PendingFrames().begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace detail

Task<void> DelayRealSeconds(double seconds) {
  TaskSource<void> source;
  Runtime* rt = Runtime::Current();
  // The captured copy shares the returned task's state. At realTime() 10, a 2.5 second delay falls
  // due at 12.5.
  rt->PostAtRealTime(rt->realTime() + seconds, [source]() mutable { source.SetResult(); });
  return source.GetTask();
}

Task<void> NextFrameTask() {
  TaskSource<void> source;
  Runtime::Current()->PostNextFrame([source]() mutable { source.SetResult(); });
  return source.GetTask();
}

}  // namespace engine
