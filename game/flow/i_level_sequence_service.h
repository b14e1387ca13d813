#pragma once

#include <string>

namespace Infrastructure {

// Maps a position in the level order to the asset reference of a level template.
class ILevelSequenceService {
 public:
  virtual ~ILevelSequenceService() = default;

  // With needShuffle the lap end runs first.
  virtual std::string GetLevelByIndex(int index, bool needShuffle) = 0;
};

}  // namespace Infrastructure
