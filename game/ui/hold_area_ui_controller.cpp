/*
 * Keeps one flag that pointer-down sets and pointer-up clears; pointer exit is received but
 * changes nothing.
 */
#include "game/ui/hold_area_ui_controller.h"

void HoldAreaUIController::OnPointerDown(engine::PointerEventData&) { isHoldingNow_ = true; }
void HoldAreaUIController::OnPointerUp(engine::PointerEventData&) { isHoldingNow_ = false; }
void HoldAreaUIController::OnPointerExit(engine::PointerEventData&) {}
