/*
 * Plays scripted pointer input through a headless application and keeps what the level service
 * announced, so a test can compare the course of a run. The setup methods collect preferences,
 * scripts and options first; Play builds the application from them and, at each level start or
 * win, shifts the matching script from relative to absolute frames. Afterwards the SDK log and
 * stored preferences show what the run left behind. The free functions find parts of the current
 * level, watch its hint and write the JSON for strokes and taps.
 */
#include "tests/e2e/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/di/context.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/preference_store.h"
#include "game/elements/erasable_rope.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/flow/level_data.h"
#include "game/level/level_service.h"
#include "game/services/connection_service.h"
#include "game/services/hint_service.h"

namespace rubout_test {
namespace {

// Events given as the "events" list of an input script.
std::vector<engine::InputScript::Event> ParseEvents(const std::string& eventsJson,
                                                    const std::string& source) {
  // Takes the bare, comma-separated event objects and wraps them into a whole script. Text that
  // does not parse fails the test and yields no events, so the run itself still goes on.
  std::string error;
  std::optional<engine::InputScript> script =
      engine::InputScript::Parse("{\"events\":[" + eventsJson + "]}", source, &error);
  if (!script) {
    ADD_FAILURE() << error;
    return {};
  }
  return script->events();
}

// An echo that is answered as soon as it is sent.
struct AnsweredEcho : engine::EchoTransport {
  bool Send(std::uint32_t) override { return true; }
  bool ReceiveReply(double) override { return true; }
};

}  // namespace

// Writes into the directory Play later hands to the application, so it has to come before the run.
// Without a positive showNumber the shown number follows the index: 3 is stored with 4.
void Replay::StartAt(int index, int showNumber, int lap) {
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(data.path());
  prefs.SetInt("ClassicLevelIndexKey", index);
  prefs.SetInt("ClassicLevelShowNumKey", showNumber > 0 ? showNumber : index + 1);
  prefs.SetInt("ClassicLapKey", lap);
}

void Replay::Input(const std::string& eventsJson) {
  auto parsed = ParseEvents(eventsJson, "inline events");
  absolute_.insert(absolute_.end(), parsed.begin(), parsed.end());
  // Calls may come in any frame order; the stable sort keeps events of the same frame in the order
  // they were added, so a down stays ahead of its up.
  std::stable_sort(absolute_.begin(), absolute_.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
}

void Replay::OnLevel(const std::string& level, const std::string& script) {
  const std::filesystem::path file =
      std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "tests/e2e/scripts" / script;
  std::string error;
  std::optional<engine::InputScript> loaded = engine::InputScript::Load(file, &error);
  if (!loaded) {
    ADD_FAILURE() << error;
    return;
  }
  // Keyed by the level root's name, with frames counted from the level's start. The script is
  // scheduled again each time that level starts, a restart included, and a later call for the same
  // name replaces it.
  levelScripts_[level] = loaded->events();
}

void Replay::OnLevelEvents(const std::string& level, const std::string& eventsJson) {
  levelScripts_[level] = ParseEvents(eventsJson, "events for " + level);
}

void Replay::OnLevelEventsOr(const std::string& level, const std::string& eventsJson,
                             const std::string& script) {
  if (eventsJson.empty())
    OnLevel(level, script);
  else
    OnLevelEvents(level, eventsJson);
}

void Replay::TapNextAfterWins(int frames) { tapNextAfter_ = frames; }

// The frame counts from the start of the run, not of the level: the tap goes in through Input, so
// a level start does not drop it.
void Replay::RequestHint(std::int64_t frame) {
  AnswerEchoes();
  Input(Tap(frame, kHintX, kHintY));
}

void Replay::OnWinEvents(const std::string& eventsJson) {
  afterWin_ = ParseEvents(eventsJson, "events after a win");
}

void Replay::DeclineRatingPrompt() {
  const std::filesystem::path shipped =
      std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content/sdk/default_config.json";
  std::string text = ReadText(shipped);
  // The match is on exact text, spacing included. If it is missing, the test fails and sdkConfig_
  // keeps its earlier value; otherwise the run gets an edited copy and the shipped file stays as
  // it is.
  const std::string agrees = "\"rating_prompt\": true";
  const auto at = text.find(agrees);
  if (at == std::string::npos) {
    ADD_FAILURE() << shipped << " has no " << agrees;
    return;
  }
  text.replace(at, agrees.size(), "\"rating_prompt\": false");
  sdkConfig_ = (dir / "sdk_config.json").string();
  std::ofstream(sdkConfig_) << text;
}

void Replay::UseContentCopy(const std::function<void(const std::filesystem::path&)>& edit) {
  const std::filesystem::path copy = dir / "content";
  // Existing files are not overwritten, so a second call on the same replay throws. The edit works
  // on the copy alone, before the application reads it.
  std::filesystem::copy(std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content", copy,
                        std::filesystem::copy_options::recursive);
  edit(copy);
  contentDir_ = copy.string();
}

void Replay::Schedule(std::vector<engine::InputScript::Event> relative, std::int64_t startFrame) {
  // Whatever a level still had scheduled after this point belongs to a level that has ended; the
  // absolute events are the test's own and stay.
  std::erase_if(scheduled_, [&](const auto& e) { return e.frame > startFrame; });
  // A script event at frame 30 of a level started at frame 12 lands on frame 42.
  for (auto& e : relative) {
    e.frame += startFrame;
    scheduled_.push_back(e);
  }
  // Each rebuild starts from the untouched absolute_ list, so repeated scheduling never doubles
  // the test's own events.
  std::vector<engine::InputScript::Event> all = absolute_;
  all.insert(all.end(), scheduled_.begin(), scheduled_.end());
  // The script looks events up by frame.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  live_ = engine::InputScript::FromEvents(std::move(all));
}

bool Replay::Run(std::int64_t frames, const std::string& screenshot) {
  return Play(frames, screenshot, nullptr);
}

// Reaching maxFrames before done turns true also returns true; the caller has to check the
// condition itself.
bool Replay::RunUntil(std::int64_t maxFrames, const std::function<bool()>& done) {
  return Play(maxFrames, {}, done);
}

bool Replay::Play(std::int64_t frames, const std::string& screenshot, const std::function<bool()>& done) {
  app::CommandLine options;
  options.headless = true;
  options.frames = frames;
  options.seed = 1;
  options.dataDir = data.path().string();
  options.sdkLogFile = (dir / "sdk.jsonl").string();
  options.sdkConfigFile = sdkConfig_;
  options.screenshotFile = screenshot;
  options.contentDir = contentDir_;
  app::Application application(options);
  // Pictures only where a test asks for one; the logic does not depend on the drawn size.
  application.SetHeadlessScale(screenshot.empty() ? 0.25f : 1.0f);
  // Leftovers of an earlier run go, since their frames belonged to that run. The recorded events
  // stay, so a second run adds to the same story.
  scheduled_.clear();
  live_ = engine::InputScript::FromEvents(absolute_);
  // The callback reads live_ anew on each call, which lets Schedule swap the script in the middle
  // of a run.
  application.SetPointerSource([this](std::int64_t frame) { live_.Apply(frame); });
  if (int code = application.Start(); code != 0) {
    failure = "start-up failed with code " + std::to_string(code);
    return false;
  }
  auto& hub = application.projectContainer().Resolve<Infrastructure::LevelService>();
  engine::Runtime& runtime = application.runtime();
  // Stamps the event with the current frame and the name of the level in the scene at that moment;
  // with no level there the name stays empty. The returned copy gives the callers the frame to
  // schedule from.
  auto record = [&](const char* kind) {
    HubEvent e{runtime.frameCount(), kind, {}};
    if (engine::GameObject* root = LevelRoot(application)) e.level = root->name();
    events.push_back(e);
    return e;
  };
  hub.OnLevelStarted.Subscribe([&] {
    HubEvent e = record("started");
    auto script = levelScripts_.find(e.level);
    if (script != levelScripts_.end()) Schedule(script->second, e.frame);
  });
  hub.OnLevelWon.Subscribe([&] {
    HubEvent e = record("won");
    std::vector<engine::InputScript::Event> after = afterWin_;
    // With a delay of 60 and a win at frame 200, the button is pressed at 260 and released at 262.
    // When there is neither a tap nor any win event, Schedule is not called and the level's
    // remaining script stays in force.
    if (tapNextAfter_ >= 0) {
      auto tap = ParseEvents(Tap(tapNextAfter_, kNextX, kNextY), "next tap");
      after.insert(after.end(), tap.begin(), tap.end());
    }
    if (!after.empty()) Schedule(after, e.frame);
  });
  hub.OnLevelFailed.Subscribe([&] { record("failed"); });
  hub.OnRestartCalled.Subscribe([&] { record("restart"); });
  hub.OnNextLevelCalled.Subscribe([&] { record("next"); });
  for (std::int64_t i = 0; i < frames; ++i) {
    // Repeated before every frame, because a level change can bring new connection services; one
    // created during a frame gets the answered echo before the next.
    if (answerEchoes_) {
      for (ConnectionService* connection : runtime.scene().FindObjectsOfType<ConnectionService>(true)) {
        connection->SetEchoStarter([](const std::string& address, double timeout) {
          engine::PingOptions options;
          options.transport = [] { return std::make_unique<AnsweredEcho>(); };
          return engine::Ping(address, timeout, std::move(options));
        });
      }
    }
    // Runs ahead of the frame, so the callback sees the state the previous frame left, while done
    // is asked after the frame.
    if (onFrame) onFrame(application, i);
    application.RunFrame();
    if (done && done()) break;
  }
  if (application.Finish() != 0) {
    failure = "the run did not finish cleanly (screenshot?)";
    return false;
  }
  return true;
}

std::string Replay::Story() const {
  std::string out;
  // An event recorded without a level leaves its kind followed by a space.
  for (const HubEvent& e : events) out += (out.empty() ? "" : ", ") + e.kind + " " + e.level;
  return out;
}

int Replay::Count(const std::string& kind) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const HubEvent& e) { return e.kind == kind; }));
}

// Gives the earliest event of the kind, even after restarts. Check for -1 before adding an offset:
// without a start, adding 355 would name frame 354.
std::int64_t Replay::FirstFrame(const std::string& kind) const {
  for (const HubEvent& e : events)
    if (e.kind == kind) return e.frame;
  return -1;
}

bool Replay::LevelCompletedLogged(int shownNumber) const {
  // The closing comma keeps 3 from matching a logged 31 and leaves the second argument open.
  return SdkLogHas("\"call\":\"level_completed\",\"args\":[" + std::to_string(shownNumber) + ",");
}

int Replay::LevelCompletedCount() const { return Occurrences(SdkLog(), "\"call\":\"level_completed\""); }

bool Replay::HintAdvertisementEarned() const {
  return SdkLogHas(R"("call":"show_rewarded","args":["ad_rewarded_hint"])") &&
         SdkLogHas(R"("call":"rewarded_finished","args":["ad_rewarded_hint",true,"completed"])");
}

int Replay::Pref(const char* key, int fallback) const {
  // Opens the store afresh from the data directory, so it also works once Play has returned and
  // its application is gone.
  return engine::PreferenceStore::Open(data.path()).GetInt(key, fallback);
}

std::string Replay::Errors() const {
  std::string out;
  for (const engine::LogEntry& e : log.Entries())
    if (e.level == engine::LogLevel::Error) out += e.text + "\n";
  return out;
}

engine::GameObject* LevelRoot(app::Application& app) {
  auto levels = app.runtime().scene().FindObjectsOfType<Infrastructure::LevelData>(true);
  // If two levels are in the scene at once, the last one listed counts as the current one.
  return levels.empty() ? nullptr : levels.back()->gameObject();
}

engine::GameObject* LevelPart(app::Application& app, const std::string& path) {
  engine::GameObject* root = LevelRoot(app);
  return root ? root->Find(path) : nullptr;
}

HintService* FindHintService(app::Application& app) {
  for (auto* context : app.runtime().scene().FindObjectsOfType<engine::di::Context>(true)) {
    // Contexts that are not installed yet are passed over; the first one that can supply the
    // service decides.
    if (!context->installed()) continue;
    if (auto* service = context->container().TryResolve<HintService>()) return service;
  }
  return nullptr;
}

// Call once per frame, before the frame runs. waited, someHeld and shown stay true once set, while
// heldPieces and allHeld describe the latest waiting frame. With three pieces of which two are
// kinematic, allHeld is false, yet someHeld becomes true if the hint is active. The result tells
// whether the hint is still waiting to be rubbed out.
bool HintWatcher::Observe(app::Application& app, std::int64_t frame) {
  hint = app.runtime().scene().FindObjectOfType<HintMeshErasable>(true);
  if (!hint) return false;
  HintService* service = FindHintService(app);
  const bool active = service && service->IsHintActive();
  const bool waiting = hint->gameObject()->activeSelf() && !hint->IsWonWithHint();
  if (waiting) {
    waited = waited || active;
    heldPieces = static_cast<int>(hint->ObjectsToFreeze().size());
    // Starts true only when there are pieces, so an empty list does not count as held.
    allHeld = heldPieces > 0;
  }
  for (const auto& piece : hint->ObjectsToFreeze()) {
    auto* body = piece ? piece->GetComponent<engine::Rigidbody2D>() : nullptr;
    const bool kinematic = body && body->bodyType() == engine::RigidbodyType2D::Kinematic;
    if (waiting) allHeld = allHeld && kinematic;
    someHeld = someHeld || (active && kinematic);
  }
  if (active) {
    shown = shown || (hint->HintObject() && hint->HintObject()->activeInHierarchy());
    won = hint->IsWonWithHint();
  }
  // The win seen here happened in the frame before: observed at 241, it is stored as 240.
  if (wonFrame < 0 && hint->IsWonWithHint()) wonFrame = frame - 1;
  return waiting;
}

void WatchHintedCopy(Replay& replay, HintWatcher& hints, std::function<void(app::Application&)> atWin) {
  // Takes over onFrame and holds both objects by reference, so they must outlive the run. Nothing
  // is observed before the restart that brings the hinted level. atWin sees the state right after
  // the winning frame, so the run needs at least one frame more.
  replay.onFrame = [&replay, &hints, atWin = std::move(atWin)](app::Application& app, std::int64_t i) {
    if (replay.Count("restart") == 0) return;
    hints.Observe(app, i);
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) atWin(app);
  };
}

// Draws one character per link: four links with the second switched off give "| ||". A missing
// line gives "?", which sets it apart from a line without links.
std::string RopeLinks(app::Application& app, const std::string& line) {
  engine::GameObject* parent = LevelPart(app, "Ropes/" + line);
  if (!parent) return "?";
  std::string out;
  for (const auto& link : parent->children()) out += link->activeSelf() ? '|' : ' ';
  return out;
}

bool RopeWonWithHint(app::Application& app, const std::string& path) {
  engine::GameObject* object = LevelPart(app, path);
  auto* rope = object ? object->GetComponent<ErasableRope>() : nullptr;
  return rope && rope->IsWonWithHint();
}

bool ReadSweetAndBomb(app::Application& app, SweetAndBomb& out) {
  engine::GameObject* candy = LevelPart(app, "Candy");
  engine::GameObject* bomb = LevelPart(app, "Bomb");
  engine::GameObject* boom = LevelPart(app, "Boom");
  // All three parts are needed before anything is written, so on false the caller's values are
  // unchanged.
  if (!candy || !bomb || !boom) return false;
  out.candy = candy->transform().position();
  out.bomb = bomb->transform().position();
  out.bombShown = bomb->activeSelf();
  out.boom = boom->activeSelf();
  out.candyLine = RopeLinks(app, "CandyLine");
  out.bombLine = RopeLinks(app, "BombLine");
  return true;
}

int Occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

// The pointer jumps to the end in a single move: frame 30 with frames 20 gives down at 30, move at
// 50 and up at 51. There is no trailing comma, so callers put one between strokes.
std::string Stroke(std::int64_t frame, double x0, double y0, double x1, double y1, int frames) {
  std::ostringstream s;
  s << "{\"frame\":" << frame << ",\"type\":\"down\",\"x\":" << x0 << ",\"y\":" << y0 << "},"
    << "{\"frame\":" << frame + frames << ",\"type\":\"move\",\"x\":" << x1 << ",\"y\":" << y1 << "},"
    << "{\"frame\":" << frame + frames + 1 << ",\"type\":\"up\",\"x\":" << x1 << ",\"y\":" << y1 << "}";
  return s.str();
}

std::string Tap(std::int64_t frame, double x, double y) {
  std::ostringstream s;
  s << "{\"frame\":" << frame << ",\"type\":\"down\",\"x\":" << x << ",\"y\":" << y << "},"
    << "{\"frame\":" << frame + 2 << ",\"type\":\"up\",\"x\":" << x << ",\"y\":" << y << "}";
  return s.str();
}

}  // namespace rubout_test
