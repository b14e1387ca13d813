/*
 * Keeps one process-wide set of pass totals that Scope objects add to as they are destroyed. Start
 * clears the totals, and a scope counts only if the timers were running at both its ends.
 */
#include "engine/core/frame_timers.h"

#include <algorithm>

namespace engine {
namespace {

struct TimerState {
  bool running = false;
  std::function<void()> sync;
  std::vector<FrameTimers::Total> totals;
};

TimerState& State() {
  static TimerState state;
  return state;
}

}  // namespace

void FrameTimers::Start(std::function<void()> sync) {
  TimerState& s = State();
  s.running = true;
  s.sync = std::move(sync);
  s.totals.clear();
}

void FrameTimers::Stop() {
  State().running = false;
  State().sync = nullptr;
}

bool FrameTimers::Running() { return State().running; }

const std::vector<FrameTimers::Total>& FrameTimers::Totals() { return State().totals; }

FrameTimers::Scope::Scope(std::string_view pass) {
  TimerState& s = State();
  if (!s.running) return;
  // Marks a scope that has a valid start time; one built while the timers were off adds nothing,
  // even if they start before it ends.
  on_ = true;
  pass_ = pass;
  if (s.sync) s.sync();
  start_ = std::chrono::steady_clock::now();
}

FrameTimers::Scope::~Scope() {
  TimerState& s = State();
  if (!on_ || !s.running) return;
  if (s.sync) s.sync();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Passes are matched by name: two runs of 2 ms and 5 ms give seconds 0.007, count 2 and longest
  // 0.005.
  for (Total& total : s.totals) {
    if (total.pass == pass_) {
      total.seconds += seconds;
      ++total.count;
      total.longest = std::max(total.longest, seconds);
      return;
    }
  }
  s.totals.push_back({pass_, seconds, 1, seconds});
}

}  // namespace engine
