/*
 * Keeps one process-wide pointer state, which the feeding calls change and the getters read back.
 * A frame begins with BeginFrame, then presses, moves and releases are fed in, and then game code
 * asks.
 */
#include "engine/input/input.h"

namespace engine {
namespace {

struct PointerState {
  bool down = false;
  bool held = false;
  bool up = false;
  Vec2 position;
};

PointerState g_pointer;

}  // namespace

bool Input::PointerDown() { return g_pointer.down; }
bool Input::PointerHeld() { return g_pointer.held; }
bool Input::PointerUp() { return g_pointer.up; }
Vec2 Input::PointerPosition() { return g_pointer.position; }

void Input::BeginFrame() {
  g_pointer.down = false;
  g_pointer.up = false;
}

void Input::Press(Vec2 logical) {
  if (!IsFinite(logical)) return;
  g_pointer.position = logical;
  if (g_pointer.held) return;
  g_pointer.held = true;
  g_pointer.down = true;
}

void Input::Move(Vec2 logical) {
  if (!g_pointer.held || !IsFinite(logical)) return;
  g_pointer.position = logical;
}

void Input::Release(Vec2 logical) {
  if (!g_pointer.held) return;
  if (IsFinite(logical)) g_pointer.position = logical;
  g_pointer.held = false;
  // The down flag is left alone, so a press and release within one frame leave down and up both
  // true and held false.
  g_pointer.up = true;
}

void Input::ReleaseInPlace() { Release(g_pointer.position); }

void Input::Reset() { g_pointer = PointerState{}; }

}  // namespace engine
