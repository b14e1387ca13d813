#pragma once

// A forbidden zone: once the current stroke has touched it, the stroke's win checks and the level
// result are held back until finger-up.
class IBlockArea {
 public:
  virtual ~IBlockArea() = default;

  virtual bool WasBlockActivated() const = 0;
};
