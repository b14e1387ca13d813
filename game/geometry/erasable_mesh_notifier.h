#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/level/puzzle_element.h"

namespace PolygonCut {

// Notifies each of an erasable's four lists at most once in the erasable's life.
class ErasableMeshNotifier {
 public:
  using Elements = std::vector<engine::Ref<Ombrel::PuzzleElement>>;

  void NotifyWhenTouched(const Elements& list) { NotifyOnce(wasNotifiedWhenTouched, list); }
  void NotifyWhenInteractable(const Elements& list) { NotifyOnce(wasNotifiedWhenInteractable, list); }
  void NotifyWhenSliced(const Elements& list) { NotifyOnce(wasNotifiedWhenSliced, list); }
  void NotifyWhenFullyErased(const Elements& list) { NotifyOnce(wasNotifiedWhenFullyErased, list); }

  bool wasNotifiedWhenTouched = false;
  bool wasNotifiedWhenInteractable = false;
  bool wasNotifiedWhenSliced = false;
  bool wasNotifiedWhenFullyErased = false;

 private:
  // Empty (unassigned or destroyed) entries are skipped.
  static void NotifyOnce(bool& flag, const Elements& list);
};

}  // namespace PolygonCut
