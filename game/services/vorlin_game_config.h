#pragma once

#include <string>

// The remote game-configuration record that the advertising SDK fills.
struct VorlinGameConfig {
  // The remote level order: level indices separated by spaces; empty when none is configured.
  std::string gameplay_sequence;

  // The record as the game's SDK holds it now. Without an SDK (runs and tests that start none),
  // the record last handed to SetCurrent, empty at start.
  static VorlinGameConfig Current();
  static void SetCurrent(VorlinGameConfig config);
};
