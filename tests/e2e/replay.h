#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/input/input_script.h"
#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

namespace app {
class Application;
}
namespace engine {
class GameObject;
}
class HintMeshErasable;
class HintService;

namespace rubout_test {

// One recorded event of the level event hub, with the frame it was raised on.
struct HubEvent {
  std::int64_t frame = 0;
  std::string kind;   // "started", "won", "failed", "restart", "next"
  std::string level;  // the level root's name
};

// The real game, in process, through the real frame loop: a fresh data folder, a scripted pointer,
// the simulated SDK writing its log, and a recorder on the level event hub.
//
// Pointer input comes from level scripts (input-script files whose frames count from the start
// of a level, played each time that level starts), from absolute events, or both.
class Replay {
 public:
  // Play starts at `index` of the level order (shown as level `index + 1` unless told otherwise).
  void StartAt(int index, int showNumber = 0, int lap = 0);

  // Absolute pointer events, as the "events" list of an input script.
  void Input(const std::string& eventsJson);
  // Plays `script` (tests/e2e/scripts/NAME) whenever level `level` (its root's name) starts.
  void OnLevel(const std::string& level, const std::string& script);
  // Plays inline events, frames counted from the level's start, whenever `level` starts.
  void OnLevelEvents(const std::string& level, const std::string& eventsJson);
  // As OnLevelEvents when `eventsJson` holds any, otherwise as OnLevel with `script`.
  void OnLevelEventsOr(const std::string& level, const std::string& eventsJson, const std::string& script);
  // Every connection check of the game gets an echo reply, whatever network the machine running
  // the replay has (hint requests check the connection first).
  void AnswerEchoes() { answerEchoes_ = true; }
  // Taps the hint button at `frame` with the connection check answered, so the rewarded
  // advertisement plays and the hint is earned whatever network the machine has.
  void RequestHint(std::int64_t frame = 45);
  // Configures the simulated SDK from this file (as --sdk-config) instead of the shipped one.
  void SdkConfig(const std::filesystem::path& file) { sdkConfig_ = file.string(); }
  // Taps the next-level button this many frames after every win.
  void TapNextAfterWins(int frames = 150);
  // Plays inline events, frames counted from the win, after every win.
  void OnWinEvents(const std::string& eventsJson);
  // The SDK answers the rating prompt with no, so no rating popup covers the screen after the
  // win of level 4 (the shipped SDK configuration otherwise).
  void DeclineRatingPrompt();
  // Runs on a copy of the shipped content, changed by `edit` (given the copy's folder) first.
  void UseContentCopy(const std::function<void(const std::filesystem::path& contentDir)>& edit);

  // Runs the game for `frames` frames; false (with the reason in `failure`) when it could not
  // start or finish. A screenshot is taken at full size; other runs draw at a quarter.
  bool Run(std::int64_t frames, const std::string& screenshot = {});
  // As Run, but ends early, after the frame on which `done` first holds.
  bool RunUntil(std::int64_t maxFrames, const std::function<bool()>& done);

  // "started Level03, won Level03, ..."
  std::string Story() const;
  int Count(const std::string& kind) const;
  std::int64_t FirstFrame(const std::string& kind) const;  // -1 when never

  std::string SdkLog() const { return ReadText(dir / "sdk.jsonl"); }
  bool SdkLogHas(const std::string& fragment) const { return SdkLog().find(fragment) != std::string::npos; }
  // The sdk log has a level-completed call for that shown number.
  bool LevelCompletedLogged(int shownNumber) const;
  // How many level-completed calls the sdk log holds.
  int LevelCompletedCount() const;
  // The sdk log shows the hint's rewarded advertisement shown and watched to its end.
  bool HintAdvertisementEarned() const;
  int Pref(const char* key, int fallback = -1) const;
  std::string Errors() const;

  TempDir dir{"replay"};
  TempDir data{"replay-data"};
  std::vector<HubEvent> events;
  std::string failure;
  // Called before each frame with the frame's index in this run (0-based).
  std::function<void(app::Application&, std::int64_t)> onFrame;
  engine::LogCapture log;

 private:
  void Schedule(std::vector<engine::InputScript::Event> relative, std::int64_t startFrame);
  bool Play(std::int64_t frames, const std::string& screenshot, const std::function<bool()>& done);

  std::vector<engine::InputScript::Event> absolute_;
  std::map<std::string, std::vector<engine::InputScript::Event>> levelScripts_;
  int tapNextAfter_ = -1;
  std::vector<engine::InputScript::Event> afterWin_;
  std::string sdkConfig_;
  std::string contentDir_;
  bool answerEchoes_ = false;
  // Level scripts and next taps, in absolute frames; `live_` plays them with `absolute_`.
  std::vector<engine::InputScript::Event> scheduled_;
  engine::InputScript live_;
};

// The playing level's root (the newest level record in the scene), or null.
engine::GameObject* LevelRoot(app::Application& app);
// The playing level's object at `path` below its root, or null.
engine::GameObject* LevelPart(app::Application& app, const std::string& path);
// The game scene's hint service (it lives in that scene's container), or null before it exists.
HintService* FindHintService(app::Application& app);

// What a hint replay sees of the level's hint mesh part, frame by frame. Call Observe from `onFrame`
// on the frames the replay watches; the facts gather over those frames.
struct HintWatcher {
  // True while the hint part waits to be wiped (activated, not yet won).
  bool Observe(app::Application& app, std::int64_t frame);

  // The level's hint part on the latest observed frame, or null.
  HintMeshErasable* hint = nullptr;
  // Some frame the hint part waited while the hint service had the hint active.
  bool waited = false;
  // Some frame, with the hint active, the piece to wipe was shown.
  bool shown = false;
  // Some frame, with the hint active, a piece of the rest was held kinematic.
  bool someHeld = false;
  // On the last frame the hint part waited: how many pieces it held, and whether there were some and
  // every one was there and kinematic.
  int heldPieces = -1;
  bool allHeld = false;
  // The frame during which the hint was won (it is seen before the next one runs), or -1.
  std::int64_t wonFrame = -1;
  // Won with the hint, as on the latest observed frame with the hint active.
  bool won = false;
};

// Sets `replay.onFrame` to observe the hint part with `hints` from the hint's restart on, and to
// call `atWin` on the frame after the first win.
void WatchHintedCopy(Replay& replay, HintWatcher& hints, std::function<void(app::Application&)> atWin);

// A line of links below the level's "Ropes": "||||  ||||", a gap for every link cut away; "?" when
// the level has no such line.
std::string RopeLinks(app::Application& app, const std::string& line);
// The erasable rope at `path` below the level's root was won with the hint.
bool RopeWonWithHint(app::Application& app, const std::string& path = "Ropes");

// A sweet-and-bomb rope level as it stands on one frame.
struct SweetAndBomb {
  engine::Vec3 candy, bomb;
  bool bombShown = false, boom = false;
  std::string candyLine, bombLine;  // as RopeLinks
};
// Reads the sweet, the bomb, the blast and their lines into `out`; false, leaving `out` alone, while
// the level lacks the sweet, the bomb or the blast.
bool ReadSweetAndBomb(app::Application& app, SweetAndBomb& out);

// How many times `fragment` occurs in `text`.
int Occurrences(const std::string& text, const std::string& fragment);

// Event-list helpers, in logical pixels (origin bottom-left). A straight stroke: down at the start
// on `frame`, moved linearly to the end over `frames` frames, lifted there.
std::string Stroke(std::int64_t frame, double x0, double y0, double x1, double y1, int frames = 30);
// A tap: down, and up two frames later.
std::string Tap(std::int64_t frame, double x, double y);

// World units -> logical pixels for the game camera (orthographic half height 11.7 at the origin).
inline double PxX(double worldX) { return 540.0 + worldX * 100.0; }
inline double PxY(double worldY) { return 1170.0 + worldY * 100.0; }

// Where the level screen's buttons are, in logical pixels.
inline constexpr double kNextX = 540, kNextY = 322;
inline constexpr double kRestartX = 125, kRestartY = 2205;
inline constexpr double kHintX = 955, kHintY = 2205;

}  // namespace rubout_test
