#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/collider2d.h"

// The colliders a counting zone counted on entry. A collider leaving the zone is subtracted only
// when it was counted, so a body that became countable while inside (an attachment added, a mass
// change) cannot take the count below what really entered.
class CountedColliders {
 public:
  void Add(const engine::Collider2D& collider) { ids_.push_back(collider.id()); }
  // True when the collider was counted; it is then forgotten.
  bool Remove(const engine::Collider2D& collider) { return Remove(collider.id()); }
  // A destroyed collider is known by its id only.
  bool Remove(std::uint64_t colliderId) {
    auto it = std::find(ids_.begin(), ids_.end(), colliderId);
    if (it == ids_.end()) return false;
    ids_.erase(it);
    return true;
  }

 private:
  std::vector<std::uint64_t> ids_;
};
