#pragma once

namespace Infrastructure {

// A level element with hooks at level start and level end. A component implementing it would
// share Start with the engine's lifecycle hook; no element of the game does so today.
class ILifeable {
 public:
  virtual ~ILifeable() = default;

  virtual void Start() = 0;
  virtual void End() = 0;
};

}  // namespace Infrastructure
