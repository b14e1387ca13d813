#pragma once

namespace Infrastructure {

// A fail condition.
class IFailable {
 public:
  virtual ~IFailable() = default;

  // Never read by the level flow; implementers read it themselves.
  virtual bool FailAvailable() const = 0;
  virtual void SetFailAvailable(bool value) = 0;
  // A fail of this condition ends the level.
  virtual bool FatalFail() const = 0;
  virtual bool IsFailed() const = 0;
  virtual void ActivateFailResult() = 0;
};

}  // namespace Infrastructure
