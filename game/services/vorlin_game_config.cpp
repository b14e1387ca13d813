#include "game/services/vorlin_game_config.h"

#include <utility>

namespace {
VorlinGameConfig& Held() {
  static VorlinGameConfig config;
  return config;
}
}  // namespace

VorlinGameConfig VorlinGameConfig::Current() { return Held(); }

void VorlinGameConfig::SetCurrent(VorlinGameConfig config) { Held() = std::move(config); }
