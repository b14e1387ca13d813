/*
 * Keeps a value inside a range and shows it by moving the anchors of the fill and the handle.
 * Calls from code and pointer events both end in Set(), which clamps, drops an unchanged value,
 * updates the visuals and only then raises the event. A pointer position becomes a fraction of the
 * track's width, which is mapped onto the range. A changed range or rounding rule sends the
 * current value through Set() again.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::ClampValue(float value) const {
  // The bounds are put in order because min_ may be above max_, and std::clamp is undefined for a
  // low bound above the high one.
  float lo = std::min(min_, max_);
  float hi = std::max(min_, max_);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  // NaN compares unequal to everything, so it would pass the check for an unchanged value and be
  // stored.
  if (std::isnan(value)) return;
  float next = ClampValue(value);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(value_);
}

void Slider::Awake() {
  if (!std::isfinite(min_)) min_ = 0;
  if (!std::isfinite(max_)) max_ = 1;
  value_ = std::isnan(value_) ? min_ : ClampValue(value_);
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  if (!std::isfinite(value) || value == min_) return;
  min_ = value;
  Set(value_, true);
  // Set() returns early when the value stays the same, yet its share of the range may have moved:
  // 5 is at 0.5 in 0 to 10 but at 0 in 5 to 10.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (!std::isfinite(value) || value == max_) return;
  max_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  if (value == wholeNumbers_) return;
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0;
  // Holds for a reversed range too: with min 10 and max 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float value) {
  if (std::isnan(value)) return;
  SetValue(Lerp(min_, max_, Clamp01(value)));
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = Ref<RectTransform>(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = Ref<RectTransform>(handle);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* f = fill_.get()) {
    f->SetAnchorMin({0, f->anchorMin().y});
    // At n = 0.25 the fill's anchors span the left quarter of its parent; the y anchors stay as
    // they were.
    f->SetAnchorMax({n, f->anchorMax().y});
  }
  if (RectTransform* h = handle_.get()) {
    h->SetAnchorMin({n, h->anchorMin().y});
    h->SetAnchorMax({n, h->anchorMax().y});
  }
}

bool Slider::MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The track is the handle's parent, else the fill's, else the slider itself.
  RectTransform* track = nullptr;
  for (RectTransform* part : {handle_.get(), fill_.get()}) {
    if (part && part->gameObject()->parent()) {
      track = part->gameObject()->parent()->GetComponent<RectTransform>();
      if (track) break;
    }
  }
  if (!track) track = gameObject()->GetComponent<RectTransform>();
  if (!track) return;
  Vec2 local;
  if (!track->WorldToLocal(eventData.position, local)) return;
  Rect r = track->rect();
  if (!(r.width > 0)) return;
  // In a track from -50 to 50, local x 0 gives 0.5; a pointer beyond either end is clamped to that
  // end.
  SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag()) return;
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
