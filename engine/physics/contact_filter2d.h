#pragma once

#include <cstdint>

namespace engine {

class Collider2D;

// Which colliders a query or contact listing reports. Default: every layer, trigger colliders
// left out.
struct ContactFilter2D {
  bool useTriggers = false;
  bool useLayerMask = false;
  std::uint32_t layerMask = 0xFFFFFFFFu;

  // Everything, triggers included.
  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
  void SetLayerMask(std::uint32_t mask) {
    layerMask = mask;
    useLayerMask = true;
  }
  bool Accepts(const Collider2D& collider) const;
};

}  // namespace engine
