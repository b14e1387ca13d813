/*
 * Builds the record anew from the SDK on every call; the one process-wide fallback record that
 * SetCurrent replaces is read only while no SDK is set.
 */
#include "game/services/vorlin_game_config.h"

#include <utility>

#include "engine/sdk/publisher_sdk.h"
#include "game/services/vorlin_app.h"

namespace {
VorlinGameConfig& Held() {
  static VorlinGameConfig config;
  return config;
}
}  // namespace

VorlinGameConfig VorlinGameConfig::Current() {
  if (engine::PublisherSdk* sdk = VorlinApp::Sdk()) {
    return VorlinGameConfig{sdk->GameConfig().gameplay_sequence.value_or("")};
  }
  return Held();
}

void VorlinGameConfig::SetCurrent(VorlinGameConfig config) { Held() = std::move(config); }
