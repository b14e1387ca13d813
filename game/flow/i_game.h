#pragma once

namespace Infrastructure {

// A game mode driven by the frame loop.
class IGame {
 public:
  virtual ~IGame() = default;
  virtual void InitGame() = 0;
  virtual void StartGame() = 0;
  // One step, once per frame.
  virtual void UpdateAction() = 0;
  virtual void EndGame() = 0;
};

}  // namespace Infrastructure
