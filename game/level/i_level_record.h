#pragma once

namespace Infrastructure {

// What the event hub asks of a level's root record when the level starts.
class ILevelRecord {
 public:
  virtual ~ILevelRecord() = default;
  virtual bool HasPhysicPuzzle() const = 0;
};

}  // namespace Infrastructure
