#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
namespace {

// Walks the groups that count for `go`: its own object's first, up to and including an object
// whose group ignores its parents. `visit` returns false to stop.
template <class F>
void ForEachGroup(const GameObject* go, F visit) {
  for (const GameObject* at = go; at; at = at->parent()) {
    bool stopAfter = false;
    for (CanvasGroup* g : at->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups()) stopAfter = true;
    }
    if (stopAfter) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) {
  if (std::isnan(value)) return;
  alpha_ = Clamp01(value);
}

float CanvasGroup::AlphaOf(const GameObject* go) {
  float a = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    ok = g.interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts();
    return ok;
  });
  return ok;
}

}  // namespace engine
