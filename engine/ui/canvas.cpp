/*
 * Fits root canvases to a fixed logical screen and lists what they hold. A root canvas gets a size
 * in its own units and a scale that together fill the screen, then the rects below it are laid
 * out; nested canvases are left to their root's pass.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vec2 Canvas::ScreenSize() { return {1080, 2340}; }

// Non-positive sizes are ignored because scaleFactor divides by them and takes a logarithm.
void Canvas::SetReferenceResolution(Vec2 value) {
  if (IsFinite(value) && value.x > 0 && value.y > 0) referenceResolution_ = value;
}

void Canvas::SetMatchWidthOrHeight(float value) {
  if (std::isfinite(value)) match_ = Clamp01(value);
}

// Blending logarithms weighs the two ratios by proportion. A reference of 540 x 2340 gives ratios
// 2 and 1; a match of 0.5 blends logs 1 and 0 to 0.5, a scale of about 1.41.
float Canvas::scaleFactor() const {
  Vec2 screen = ScreenSize();
  float byWidth = std::log2(screen.x / referenceResolution_.x);
  float byHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(Lerp(byWidth, byHeight, match_));
}

// Disabled canvases further up do not count, so disabling a parent canvas can make this one a
// root.
bool Canvas::isRootCanvas() const {
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  for (GameObject* go = parent; go; go = go->parent()) {
    for (Canvas* c : go->GetComponents<Canvas>()) {
      if (c->enabled()) return false;
    }
  }
  return true;
}

void Canvas::UpdateLayout() {
  GameObject* go = gameObject();
  if (!go) return;
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) rt = go->AddComponent<RectTransform>();
  if (isRootCanvas()) {
    Vec2 screen = ScreenSize();
    float scale = scaleFactor();
    rt->SetPivot({0.5f, 0.5f});
    // The size is divided by the scale that is then applied to the transform: at scale 2 the rect
    // is 540 x 1170 and still covers 1080 x 2340.
    rt->SetSizeDelta(screen / scale);
    Transform& t = go->transform();
    if (!(t.localScale() == Vec3{scale, scale, 1})) t.SetLocalScale({scale, scale, 1});
    if (t.localRotation() != 0) t.SetLocalRotation(0);
    Vec3 centre{screen * 0.5f, 0};
    if (!(t.position() == centre)) t.SetPosition(centre);
  }
  for (RectTransform* child : go->GetComponentsInChildren<RectTransform>(true)) {
    if (child != rt) child->ApplyLayout();
  }
}

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
  std::vector<Graphic*> out;
  if (!gameObject()) return out;
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(false)) {
    if (g->isActiveAndEnabled()) out.push_back(g);
  }
  return out;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  Runtime* rt = Runtime::Current();
  if (!rt) return out;
  for (Canvas* c : rt->scene().FindObjectsOfType<Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // The stable sort keeps canvases of equal sortingOrder in the order the scene search returned
  // them.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

void Canvas::UpdateAllLayouts() {
  for (Canvas* c : RootCanvases()) c->UpdateLayout();
}

}  // namespace engine
