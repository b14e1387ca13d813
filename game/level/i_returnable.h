#pragma once

// An element that can go back to the state it recorded at the start.
class IReturnable {
 public:
  virtual ~IReturnable() = default;

  virtual void WrightStartData() = 0;
  virtual void Return() = 0;
};
