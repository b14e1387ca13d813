#pragma once

#include "game/level/touch_phase.h"

// A win condition. The level is won when every winnable reports completed.
class IWinnable {
 public:
  virtual ~IWinnable() = default;

  // Never read by the level flow; implementers that honour it read it themselves.
  virtual bool WinAvailable() const = 0;
  virtual void SetWinAvailable(bool value) = 0;
  virtual bool IsCompleted() const = 0;
  virtual void CheckWin(TouchPhase touchPhase, bool attemptBlocked) = 0;
  virtual void ActivateWinResult() = 0;
};
