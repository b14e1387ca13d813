#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Wall time spent in each named pass of the frame, summed over the frames run while it is on.
// Off unless a benchmark switches it on; then each pass waits at both ends for the given sync
// (the GPU finishing its queue), so the drawing a pass issued is counted in that pass.
class FrameTimers {
 public:
  struct Total {
    std::string pass;
    double seconds = 0;
    long count = 0;
    double longest = 0;
  };

  static void Start(std::function<void()> sync = {});
  // Stops counting; the totals stay until the next Start.
  static void Stop();
  static bool Running();
  // In the order the passes were first seen.
  static const std::vector<Total>& Totals();

  // Times one pass from construction to destruction; does nothing while the timers are off.
  class Scope {
   public:
    explicit Scope(std::string_view pass);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::string pass_;
    std::chrono::steady_clock::time_point start_;
    bool on_ = false;
  };
};

}  // namespace engine
