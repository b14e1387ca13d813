/*
 * Turns anchors, pivot, size and anchored position into a local position on the object's
 * transform, and reads a directly moved transform back into the anchored position. Rectangles are
 * not stored: each query works them out again from the parent's rectangle. The setters for
 * anchors, pivot and size first call anchoredPosition(), which takes in a direct move under the
 * old layout, then change their field and call Write(), which places the transform and records its
 * version.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
Vec2 Clean(Vec2 v, Vec2 fallback) { return IsFinite(v) ? v : fallback; }
}  // namespace

Rect RectTransform::ParentRect() const {
  GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return prt ? prt->rect() : Rect{};
}

Vec2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vec2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vec2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  // The pivot picks the point between the two anchors: in a parent running from x = -100 to 100,
  // anchors 0 and 1 with pivot 0.5 give x = 0.
  return {Lerp(lo.x, hi.x, pivot_.x), Lerp(lo.y, hi.y, pivot_.y)};
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // sizeDelta adds to the anchors' span: anchors 0 and 1 in a parent 200 wide with sizeDelta -20
  // give a width of 180.
  Vec2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
  // Until the first write has placed the transform (an inactive object from content has not
  // woken yet), the stored value is the truth, not the transform's untouched origin.
  if (syncedVersion_ == kNeverWritten) return anchoredPosition_;
  const Transform& t = transform();
  if (t.version() != syncedVersion_) {
    // Measured against the anchors and parent as they are at this call, which is why the setters
    // call it before they change a field.
    anchoredPosition_ = t.localPosition().xy() - AnchorReference();
    syncedVersion_ = t.version();
  }
  return anchoredPosition_;
}

void RectTransform::Write() {
  Transform& t = transform();
  Vec3 local = t.localPosition();
  Vec2 want = AnchorReference() + anchoredPosition_;
  if (local.x != want.x || local.y != want.y) t.SetLocalPosition({want, local.z});
  // Read after the move, so that this write is not taken for a direct one at the next read.
  syncedVersion_ = t.version();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  if (!IsFinite(value)) return;
  anchoredPosition_ = value;
  Write();
}

void RectTransform::SetAnchorMin(Vec2 value) {
  anchoredPosition();
  anchorMin_ = Clean(value, anchorMin_);
  Write();
}

void RectTransform::SetAnchorMax(Vec2 value) {
  anchoredPosition();
  anchorMax_ = Clean(value, anchorMax_);
  Write();
}

void RectTransform::SetPivot(Vec2 value) {
  anchoredPosition();
  pivot_ = Clean(value, pivot_);
  Write();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  anchoredPosition();
  sizeDelta_ = Clean(value, sizeDelta_);
  Write();
}

void RectTransform::SetSize(Vec2 size) {
  if (!IsFinite(size)) return;
  Rect pr = ParentRect();
  // The inverse of rect(): for a width of 180 across anchors 0 and 1 in a parent 200 wide,
  // sizeDelta becomes -20.
  SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * pr.width,
                size.y - (anchorMax_.y - anchorMin_.y) * pr.height});
}

void RectTransform::ApplyLayout() {
  // Without this read, Write() would undo a direct move by restoring the older stored position.
  anchoredPosition();
  Write();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Mat3 m = transform().localToWorldMatrix();
  return {m.TransformPoint({r.xMin(), r.yMin()}), m.TransformPoint({r.xMin(), r.yMax()}),
          m.TransformPoint({r.xMax(), r.yMax()}), m.TransformPoint({r.xMax(), r.yMin()})};
}

bool RectTransform::WorldToLocal(Vec2 world, Vec2& local) const {
  Mat3 m = transform().localToWorldMatrix();
  float det = m.Determinant();
  // Written as a negated comparison so that a NaN determinant fails it too.
  if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
  local = m.Inverse().TransformPoint(world);
  return IsFinite(local);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Vec2 local;
  if (!WorldToLocal(world, local)) return false;
  Rect r = rect();
  // Edges count as inside, so a point on a shared border hits the upper of two neighbours.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
