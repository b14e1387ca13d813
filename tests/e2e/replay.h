#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/level_data.h"
#include "game/flow/level_service.h"
#include "tests/support/temp_dir.h"

namespace rubout_test {

// One recorded event of the level event hub, with the frame it was raised on.
struct HubEvent {
  std::int64_t frame = 0;
  std::string kind;   // "started", "won", "failed", "restart", "next"
  std::string level;  // the level root's name
};

// The real game, in process, through the real frame loop: a fresh data folder, a scripted pointer,
// the simulated SDK writing its log, and a recorder on the level event hub.
class Replay {
 public:
  Replay() = default;

  // Play starts at `index` of the level order (shown as level `index + 1` unless told otherwise).
  void StartAt(int index, int showNumber = 0, int lap = 0) {
    engine::PreferenceStore prefs = engine::PreferenceStore::Open(data.path());
    prefs.SetInt("ClassicLevelIndexKey", index);
    prefs.SetInt("ClassicLevelShowNumKey", showNumber > 0 ? showNumber : index + 1);
    prefs.SetInt("ClassicLapKey", lap);
  }

  // Pointer events as the input script's "events" list (logical pixels, origin bottom-left).
  void Input(const std::string& eventsJson) { std::ofstream(dir / "input.json") << "{\"events\":[" << eventsJson << "]}"; }

  // Runs the game for `frames` frames; false (with the reason in `failure`) when it could not start.
  bool Run(std::int64_t frames, const std::string& screenshot = {}) {
    app::CommandLine options;
    options.headless = true;
    options.frames = frames;
    options.seed = 1;
    options.dataDir = data.path().string();
    options.sdkLogFile = (dir / "sdk.jsonl").string();
    if (std::filesystem::exists(dir / "input.json")) options.inputFile = (dir / "input.json").string();
    options.screenshotFile = screenshot;
    app::Application application(options);
    // Pictures only where a test asks for one; the logic does not depend on the drawn size.
    application.SetHeadlessScale(screenshot.empty() ? 0.25f : 1.0f);
    if (int code = application.Start(); code != 0) {
      failure = "start-up failed with code " + std::to_string(code);
      return false;
    }
    auto& hub = application.projectContainer().Resolve<Infrastructure::LevelService>();
    engine::Runtime& runtime = application.runtime();
    auto record = [&](const char* kind) {
      HubEvent e{runtime.frameCount(), kind, {}};
      auto levels = runtime.scene().FindObjectsOfType<Infrastructure::LevelData>(true);
      if (!levels.empty()) e.level = levels.back()->gameObject()->name();
      events.push_back(e);
    };
    hub.OnLevelStarted.Subscribe([&] { record("started"); });
    hub.OnLevelWon.Subscribe([&] { record("won"); });
    hub.OnLevelFailed.Subscribe([&] { record("failed"); });
    hub.OnRestartCalled.Subscribe([&] { record("restart"); });
    hub.OnNextLevelCalled.Subscribe([&] { record("next"); });
    for (std::int64_t i = 0; i < frames; ++i) {
      if (onFrame) onFrame(application, i);
      application.RunFrame();
    }
    return application.Finish() == 0;
  }

  // The kinds of the recorded events in order, e.g. "started Level03, won Level03".
  std::string Story() const {
    std::string out;
    for (const HubEvent& e : events) out += (out.empty() ? "" : ", ") + e.kind + " " + e.level;
    return out;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const HubEvent& e : events) n += e.kind == kind;
    return n;
  }
  // The frame of the first event of `kind`, or -1.
  std::int64_t FirstFrame(const std::string& kind) const {
    for (const HubEvent& e : events)
      if (e.kind == kind) return e.frame;
    return -1;
  }

  std::string SdkLog() const { return ReadFile(dir / "sdk.jsonl"); }
  bool SdkLogHas(const std::string& fragment) const { return SdkLog().find(fragment) != std::string::npos; }
  int Pref(const char* key, int fallback = -1) const {
    return engine::PreferenceStore::Open(data.path()).GetInt(key, fallback);
  }
  // Every error line written during the runs.
  std::string Errors() const {
    std::string out;
    for (const engine::LogEntry& e : log.Entries())
      if (e.level == engine::LogLevel::Error) out += e.text + "\n";
    return out;
  }

  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir dir{"replay"};
  TempDir data{"replay-data"};
  std::vector<HubEvent> events;
  std::string failure;
  // Called before each frame with the frame's index in this run (0-based).
  std::function<void(app::Application&, std::int64_t)> onFrame;
  engine::LogCapture log;
};

// A straight stroke: finger down at `from` on `frame`, moved linearly to `to` over `frames`
// frames, lifted there.
inline std::string Stroke(std::int64_t frame, double x0, double y0, double x1, double y1, int frames = 30) {
  std::ostringstream s;
  s << "{\"frame\":" << frame << ",\"type\":\"down\",\"x\":" << x0 << ",\"y\":" << y0 << "},"
    << "{\"frame\":" << frame + frames << ",\"type\":\"move\",\"x\":" << x1 << ",\"y\":" << y1 << "},"
    << "{\"frame\":" << frame + frames + 1 << ",\"type\":\"up\",\"x\":" << x1 << ",\"y\":" << y1 << "}";
  return s.str();
}

// A tap (down and up two frames later) at a logical point.
inline std::string Tap(std::int64_t frame, double x, double y) {
  std::ostringstream s;
  s << "{\"frame\":" << frame << ",\"type\":\"down\",\"x\":" << x << ",\"y\":" << y << "},"
    << "{\"frame\":" << frame + 2 << ",\"type\":\"up\",\"x\":" << x << ",\"y\":" << y << "}";
  return s.str();
}

// World units -> logical pixels for the game camera (orthographic half height 11.7 at the origin).
inline double PxX(double worldX) { return 540.0 + worldX * 100.0; }
inline double PxY(double worldY) { return 1170.0 + worldY * 100.0; }

}  // namespace rubout_test
