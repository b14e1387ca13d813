#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The rectangle of a user-interface object within its parent's rectangle: anchors (fractions of
// the parent's rectangle), pivot (fraction of its own), position of the pivot from the anchors'
// reference point and size beyond the anchors' span. It places its object's transform: writing
// the transform's local position directly moves the anchored position with it.
class RectTransform : public Component {
 public:
  std::string TypeName() const override { return "RectTransform"; }

  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 value);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 value);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 value);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 value);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 value);
  // The rectangle's size, kept by changing the size beyond the anchors.
  void SetSize(Vec2 size);

  // In this object's local space, relative to the pivot.
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> GetWorldCorners() const;
  // A world (on an overlay canvas: screen) point in this rectangle's local space; false when the
  // transform cannot be inverted (a zero scale).
  bool WorldToLocal(Vec2 world, Vec2& local) const;
  bool ContainsWorldPoint(Vec2 world) const;

  // Places the transform for the parent's rectangle as it is now.
  void ApplyLayout();

  // The parent's rectangle (an empty one at the origin when the parent has none).
  Rect ParentRect() const;

 protected:
  // A rect transform made from content places its object by its anchored position.
  void Awake() override { Write(); }

 private:
  friend void RegisterUiTypes();
  Vec2 AnchorReference() const;
  void Write();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchoredPosition_{0, 0};
  // The transform's version when the anchored position last matched it; a different version
  // means the transform was moved directly.
  static constexpr unsigned kNeverWritten = ~0u;
  mutable unsigned syncedVersion_ = kNeverWritten;
};

}  // namespace engine
