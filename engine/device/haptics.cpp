/*
 * Keeps one process-wide impact counter and logs the running total with each impact; ResetCount
 * sets it back to 0 silently.
 */
#include "engine/device/haptics.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

int& Count() {
  static int count = 0;
  return count;
}

}  // namespace

void Haptics::LightImpact() {
  ++Count();
  Log::Info("haptics: light impact (" + std::to_string(Count()) + " so far)");
}

int Haptics::LightImpactCount() { return Count(); }
void Haptics::ResetCount() { Count() = 0; }

}  // namespace engine
