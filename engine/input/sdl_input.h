#pragma once

#include <cstdint>

namespace engine {

class Display;

// Turns the window's SDL events into the primary pointer: the left mouse button, or the first
// finger down while nothing else holds the pointer. A release outside the window still arrives
// (SDL captures the mouse while a button is down); focus loss releases a held pointer; a press on
// the letterbox bars is ignored.
class SdlInput {
 public:
  explicit SdlInput(const Display& display) : display_(display) {}

  // Drains the event queue into `Input` (call after Input::BeginFrame).
  void Poll();
  bool quitRequested() const { return quit_; }

 private:
  const Display& display_;
  bool mouse_held_ = false;
  bool finger_held_ = false;
  std::int64_t finger_ = 0;
  bool quit_ = false;
};

}  // namespace engine
