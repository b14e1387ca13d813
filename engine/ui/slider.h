#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider, left to right. onValueChanged is raised whenever the value really changes, by a drag or
// by code, also when a new range or whole-number rounding moves it; setting the value it already
// has raises nothing.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  std::string TypeName() const override { return "Slider"; }

  Event<float> onValueChanged;

  float minValue() const { return min_; }
  void SetMinValue(float value);
  float maxValue() const { return max_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  float value() const { return value_; }
  // Clamped to the range and, with whole numbers, rounded (halves to even). Not-a-number is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  // Optional parts moved with the value: the fill's right edge and the handle follow it.
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  // Values from content are brought into range without an event.
  void Awake() override;

 private:
  friend void RegisterUiTypes();
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag() const;

  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace engine
