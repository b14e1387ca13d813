#include "engine/core/task.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace detail {
void LogUnobservedTaskFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(std::string("asynchronous work failed and nobody awaited it: ") + e.what());
  } catch (...) {
    Log::Error("asynchronous work failed and nobody awaited it");
  }
}
}  // namespace detail

Task<void> DelayRealSeconds(double seconds) {
  TaskSource<void> source;
  Runtime* rt = Runtime::Current();
  rt->PostAtRealTime(rt->realTime() + seconds, [source]() mutable { source.SetResult(); });
  return source.GetTask();
}

Task<void> NextFrameTask() {
  TaskSource<void> source;
  Runtime::Current()->PostNextFrame([source]() mutable { source.SetResult(); });
  return source.GetTask();
}

}  // namespace engine
