#pragma once

#include <string>

// The remote game-configuration record that the advertising SDK fills.
struct VorlinGameConfig {
  // The remote level order: level indices separated by spaces; empty when none is configured.
  std::string gameplay_sequence;

  // The record as the SDK holds it at this moment. Until the SDK layer exists this is whatever
  // was last handed to SetCurrent (an empty record at start).
  static VorlinGameConfig Current();
  static void SetCurrent(VorlinGameConfig config);
};
