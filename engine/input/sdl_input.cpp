/*
 * Drains SDL's event queue and turns mouse and touch events into calls on Input, with positions
 * converted to logical pixels by the display. Two flags record which device holds the pointer, so
 * moves and releases count only from the device whose press was accepted.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/display.h"

namespace engine {
namespace {

bool OnScreen(Vec2 logical) {
  return logical.x >= 0 && logical.y >= 0 && logical.x <= Display::kLogicalWidth &&
         logical.y <= Display::kLogicalHeight;
}

}  // namespace

void SdlInput::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      // Draining goes on after a quit request, and the flag stays set from then on.
      case SDL_QUIT: quit_ = true; break;
      case SDL_MOUSEBUTTONDOWN: {
        // Touches also arrive as synthetic mouse events; the finger events handle them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || Input::PointerHeld())
          break;
        const Vec2 p =
            display_.WindowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (!OnScreen(p)) break;
        // Set only for an accepted press, so the motion and release that follow an ignored one are
        // ignored as well.
        mouse_held_ = true;
        Input::Press(p);
        break;
      }
      case SDL_MOUSEMOTION:
        // There is no on-screen test here, so a drag that began on the screen can continue past
        // its edge.
        if (mouse_held_ && e.motion.which != SDL_TOUCH_MOUSEID)
          Input::Move(
              display_.WindowToLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (mouse_held_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          mouse_held_ = false;
          Input::Release(
              display_.WindowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        }
        break;
      case SDL_FINGERDOWN: {
        if (finger_held_ || Input::PointerHeld()) break;  // multi-touch off: only the first finger counts
        const Vec2 p = display_.NormalizedToLogical({e.tfinger.x, e.tfinger.y});
        if (!OnScreen(p)) break;
        finger_held_ = true;
        // Later finger events are matched against this id, so a second finger can neither move nor
        // release the pointer.
        finger_ = e.tfinger.fingerId;
        Input::Press(p);
        break;
      }
      case SDL_FINGERMOTION:
        if (finger_held_ && e.tfinger.fingerId == finger_)
          Input::Move(display_.NormalizedToLogical({e.tfinger.x, e.tfinger.y}));
        break;
      case SDL_FINGERUP:
        if (finger_held_ && e.tfinger.fingerId == finger_) {
          finger_held_ = false;
          Input::Release(display_.NormalizedToLogical({e.tfinger.x, e.tfinger.y}));
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouse_held_ || finger_held_)) {
          // Clearing both flags first means a button or finger event arriving later cannot release
          // the pointer a second time.
          mouse_held_ = finger_held_ = false;
          Input::ReleaseInPlace();
        }
        break;
      default: break;
    }
  }
}

}  // namespace engine
