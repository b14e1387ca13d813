/*
 * Passes range and value writes on to the slider when one is set, and turns its value changes and
 * the pointer's release into events that are raised only when something has subscribed.
 */
#include "game/ui/slider_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Yarrik_UI {

void SliderController::Awake() {
  if (!slider) {
    engine::Log::Error("SliderController on '" + gameObject()->Path() + "': field 'slider' is not set");
    return;
  }
  slider->onValueChanged.Subscribe([this](float value) { OnValueChanged(value); }, this);
}

void SliderController::SetMinValue(float value) {
  if (slider) slider->SetMinValue(value);
}

void SliderController::SetMaxValue(float value) {
  if (slider) slider->SetMaxValue(value);
}

void SliderController::SetValue(float value) {
  if (slider) slider->SetValue(value);
}

void SliderController::OnValueChanged(float value) {
  if (DragMoved.HasSubscribers()) DragMoved.Raise(value);
}

void SliderController::OnPointerUp(engine::PointerEventData&) {
  // The value is read from the slider at release, not remembered from the last DragMoved.
  if (DragEnded.HasSubscribers()) DragEnded.Raise(Value());
}

}  // namespace Yarrik_UI
