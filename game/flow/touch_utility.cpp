#include "game/flow/touch_utility.h"

#include "engine/input/input.h"

Touch TouchUtility::GetTouch(int index) {
  Touch touch;
  if (index != 0) return touch;
  if (engine::Input::PointerDown()) {
    touch.phase = TouchPhase::Began;
  } else if (engine::Input::PointerHeld()) {
    touch.phase = TouchPhase::Moved;
  } else if (engine::Input::PointerUp()) {
    touch.phase = TouchPhase::Ended;
  } else {
    return touch;
  }
  touch.position = engine::Input::PointerPosition();
  touch.fingerId = 0;
  return touch;
}
