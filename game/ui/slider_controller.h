#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/slider.h"

namespace Yarrik_UI {

// Wraps a toolkit slider on the same object: its value changes become DragMoved and a lifted
// pointer becomes DragEnded, each with the slider's value.
class SliderController : public engine::Component, public engine::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "SliderController"; }

  engine::Event<float> DragMoved;
  engine::Event<float> DragEnded;

  // Editor-set.
  engine::Ref<engine::Slider> slider;

  // Without a slider they read 0 and writes are dropped.
  float MinValue() const { return slider ? slider->minValue() : 0.0f; }
  void SetMinValue(float value);
  float MaxValue() const { return slider ? slider->maxValue() : 0.0f; }
  void SetMaxValue(float value);
  float Value() const { return slider ? slider->value() : 0.0f; }
  void SetValue(float value);

  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  void OnValueChanged(float value);
};

}  // namespace Yarrik_UI
