#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

// The area where a stroke may start. Pressed from a pointer-down on it until the next pointer-up,
// wherever the finger is lifted; leaving the area does not end the press.
class HoldAreaUIController : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler {
 public:
  std::string TypeName() const override { return "HoldAreaUIController"; }

  bool IsHoldingNow() const { return isHoldingNow_; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 protected:
  // A switched-off area never hears the pointer-up, so it lets go here.
  void OnDisable() override { isHoldingNow_ = false; }

 private:
  bool isHoldingNow_ = false;
};
