/*
 * Notifies a list's non-empty entries, then sets the caller's flag, even for an empty list.
 */
#include "game/geometry/erasable_mesh_notifier.h"

namespace PolygonCut {

void ErasableMeshNotifier::NotifyOnce(bool& flag, const Elements& list) {
  if (flag) return;
  for (const auto& element : list) {
    if (element) element->Notify();
  }
  flag = true;
}

}  // namespace PolygonCut
