#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// When a placement has an advertisement to offer.
struct AdAvailability {
  enum class Mode { Always, Never, AfterSeconds };
  Mode mode = Mode::Always;
  // AfterSeconds: real seconds since that placement's last advertisement closed, or since start-up.
  double seconds = 0;
  bool operator==(const AdAvailability&) const = default;
};

// How a rewarded advertisement ends when nobody presses its close control.
enum class RewardOutcome { Earned, ClosedEarly };

struct PlacementConfig {
  AdAvailability availability;
  // How long the advertisement stays on screen, in real seconds.
  double adSeconds = 3;
  // The show call fails (the completion still comes, on the next update).
  bool showFails = false;
  // Rewarded placements only. ClosedEarly: the viewer leaves at half the duration, not earned.
  RewardOutcome reward = RewardOutcome::Earned;
  bool operator==(const PlacementConfig&) const = default;
};

// What the simulated publisher SDK answers. The shipped values live in content/sdk/default_config.json.
struct SdkConfig {
  std::map<std::string, PlacementConfig> placements;
  // Any placement not named in `placements`.
  PlacementConfig otherPlacements;
  // The rating prompt's answer: true lets the game show its own rating popup.
  bool ratingPrompt = true;
  // The remote level order; absent when the publisher configured none.
  std::optional<std::string> gameplaySequence;

  const PlacementConfig& ForPlacement(const std::string& name) const;
  static SdkConfig Defaults();
  bool operator==(const SdkConfig&) const = default;
};

struct SdkConfigResult {
  SdkConfig config;
  // Empty when the file was taken; otherwise names the file and the field, and the defaults stand.
  std::string error;
};

SdkConfigResult LoadSdkConfig(const std::string& path);
// `sourceName` is the file name used in error messages.
SdkConfigResult ParseSdkConfig(const std::string& text, const std::string& sourceName);

}  // namespace engine
