/*
 * Creates the waits that routines co_await and records them where the runtime can test them. A
 * factory such as WaitForSeconds stores only a duration; at suspension, await_suspend turns it
 * into a deadline on the current runtime's clock and moves the wait into the coroutine's promise.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type. It is swallowed after logging, so the routine goes on to
    // its final suspend and ends like a normal one.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  return w;
}
}  // namespace

namespace detail {
void RoutineAwaiter::await_suspend(Routine::Handle h) {
  Runtime* rt = Runtime::Current();
  RoutineWait w = std::move(wait);
  if (rt) {
    switch (w.kind) {
      // Until here `until` is a duration: at game time 5, a wait of 2 seconds becomes the deadline
      // 7.
      case RoutineWait::Kind::GameSeconds: w.until += rt->time(); break;
      case RoutineWait::Kind::RealSeconds: w.until += rt->realTime(); break;
      case RoutineWait::Kind::FixedStep: w.frame = rt->fixedStepCount(); break;
      default: break;
    }
    // Fixed-step waits have already stored a step count in this field, which must not be
    // overwritten by a frame number.
    if (w.kind != RoutineWait::Kind::FixedStep) w.frame = rt->rawFrame();
  }
  h.promise().wait = std::move(w);
}
}  // namespace detail

using detail::RoutineAwaiter;

RoutineAwaiter NextFrame() { return {MakeWait(RoutineWait::Kind::NextFrame)}; }

RoutineAwaiter WaitForSeconds(double seconds) {
  RoutineWait w = MakeWait(RoutineWait::Kind::GameSeconds);
  w.until = seconds;
  return {std::move(w)};
}

RoutineAwaiter WaitForRealSeconds(double seconds) {
  RoutineWait w = MakeWait(RoutineWait::Kind::RealSeconds);
  w.until = seconds;
  return {std::move(w)};
}

RoutineAwaiter WaitForFixedStep() { return {MakeWait(RoutineWait::Kind::FixedStep)}; }

RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineWait w = MakeWait(RoutineWait::Kind::Until);
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
  // Inverts the predicate, so it shares the timing of WaitUntil.
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

RoutineAwaiter WaitForRoutine(RoutineHandle other) {
  RoutineWait w = MakeWait(RoutineWait::Kind::Routine);
  w.other = other;
  return {std::move(w)};
}

}  // namespace engine
