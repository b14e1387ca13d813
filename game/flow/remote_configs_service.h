#pragma once

#include <string>

// The level order the publisher configures remotely.
class RemoteConfigsService {
 public:
  // Read afresh on every use; empty or blank when no order is configured.
  std::string LevelSequenceStringIndices() const;
};
