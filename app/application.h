#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/command_line.h"

namespace engine {
class Runtime;
namespace di {
class Container;
}
}  // namespace engine

namespace app {

// The game as one object: `Start` composes it (settings, display, engine, project container, the
// start-up scene), `RunFrame` runs one frame of the real loop, `Finish` writes the screenshot and
// shuts the services down. Replays drive it frame by frame and listen on the project container.
class Application {
 public:
  explicit Application(const CommandLine& options);
  // Headless only: draws the logical screen at this share of its size (replays that need no
  // full-size pictures run faster); must be called before Start.
  void SetHeadlessScale(float scale);
  // Replaces the input script and the window's pointer: called each frame, after the input
  // frame begins, to feed the pointer for that frame (engine::Input).
  void SetPointerSource(std::function<void(std::int64_t frame)> source);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // 0 when the game is ready to run, else the process exit code (bad input script, no display).
  int Start();
  void RunFrame();
  // The number of frames the command line asks for, or none for a window run until closed.
  bool frameLimited() const;
  std::int64_t frameLimit() const;
  bool quitRequested() const;
  // Screenshot (when asked) and shutdown; returns the process exit code.
  int Finish();

  engine::Runtime& runtime();
  // The application-wide container: the level event hub, the interface hub.
  engine::di::Container& projectContainer();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Runs the game as the command line asks; returns the process exit code.
int RunApplication(const CommandLine& options);

}  // namespace app
