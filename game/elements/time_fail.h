#pragma once

#include <string>

#include "engine/core/routine.h"
#include "game/level/i_failable.h"
#include "game/level/puzzle_element.h"

// A time limit: once notified, loses the level when the time runs out.
class TimeFail : public Ombrel::PuzzleElement, public Infrastructure::IFailable {
 public:
  std::string TypeName() const override { return "TimeFail"; }

  // Starts a timer while failing is allowed; each such notification starts another.
  void Notify() override;

  bool FailAvailable() const override { return failAvailable_; }
  void SetFailAvailable(bool value) override { failAvailable_ = value; }
  bool FatalFail() const override { return isFatalFail; }
  bool IsFailed() const override { return isFailed_; }
  void ActivateFailResult() override {}

  // Editor-set.
  float timeBeforeLosing = 0;
  bool isFatalFail = false;

 private:
  engine::Routine Timer();

  bool failAvailable_ = true;
  bool isFailed_ = false;
};
