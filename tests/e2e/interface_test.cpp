// The shipped interface in play: the settings window and its switches, the rating popup after the
// win of level 4, the testers' level switcher, the hint button against the advertisement it opens,
// and where the level screen's labels, buttons and badges stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/device/url.h"
#include "engine/sdk/publisher_sdk.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/hint_service.h"
#include "game/ui/base_button.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"
#include "tests/support/read_text.h"

namespace {

using rubout_test::Replay;
using rubout_test::Tap;

// Where the interface templates put what these replays press, in logical pixels.
constexpr double kSettingsX = 125, kSettingsY = 2020;  // under the restart button
// The settings window's panel is centred on the screen.
constexpr double kSoundX = 280, kMusicX = 540, kVibroX = 800, kSwitchY = 1360;
// In the panel's top-left corner, in debug builds only.
constexpr double kLevelsX = 240, kLevelsY = 1590;
// The switcher's menu along the bottom: its step forward.
constexpr double kStepRightX = 790, kStepRightY = 150;
// The rating popup's stars along the middle, its Rate button below them.
constexpr double kRateX = 540, kRateY = 940;
// Stars are numbered from 1 and stand 150 pixels apart: star 1 is at 240, star 3 at 540 (the
// middle of a 1080-pixel screen), star 5 at 840.
double StarX(int star) { return 240.0 + 150.0 * (star - 1); }

// Null both when the object is not found and when it has no AudioSource, so callers test a single
// pointer.
engine::AudioSource* Source(app::Application& app, const std::string& path) {
  engine::GameObject* go = app.runtime().scene().Find(path);
  return go ? go->GetComponent<engine::AudioSource>() : nullptr;
}
// A missing source also counts as not playing. The first replay below therefore pairs each
// expected silence with an earlier look at the same path while it did play.
bool Playing(app::Application& app, const std::string& path) {
  engine::AudioSource* source = Source(app, path);
  return source && source->isPlaying();
}
constexpr const char* kMusic = "Sounds And Music/MusicSource";
constexpr const char* kClicks = "Sounds And Music/UISounds";
constexpr const char* kPopup = "OverlayCanvas/SettingsPopUp";

// Goes by activeInHierarchy, so an object whose own switch is on still counts as inactive under an
// inactive parent. A missing object is inactive too.
bool Active(app::Application& app, const std::string& path) {
  engine::GameObject* go = app.runtime().scene().Find(path);
  return go && go->activeInHierarchy();
}

// Two replays: the first presses the switches and checks the effect at once and in the stored
// prefs, the second starts with nothing but those prefs carried over.
TEST(InterfaceReplay, TheSettingsWindowSwitchesMusicAndSoundOffAndTheyStayOffAfterARestart) {
  Replay first;
  first.StartAt(0);
  // The shipped click lasts 40 ms of real time, less than a slow test frame: a click that long
  // could end before it is looked at. The music's clip lasts seconds.
  first.UseContentCopy([](const std::filesystem::path& content) {
    const std::filesystem::path config = content / "gameplay" / "audio_config.json";
    std::string text = rubout_test::ReadText(config);
    const std::string click = "sounds/click.wav";
    // A failed ASSERT returns from this lambda only, which leaves the config unwritten. It also
    // keeps replace() from being called with npos.
    ASSERT_NE(text.find(click), std::string::npos);
    text.replace(text.find(click), click.size(), "sounds/music.wav");
    std::ofstream(config) << text;
  });
  // The order of the taps matters. Music goes off while the sound is still on, so that tap's click
  // can be heard; the sound goes off at 100, so the taps at 115 and 130 are the ones that must
  // stay silent.
  first.Input(Tap(40, kSettingsX, kSettingsY) + "," + Tap(70, kMusicX, kSwitchY) + "," +
              Tap(100, kSoundX, kSwitchY) + "," + Tap(115, kVibroX, kSwitchY) + "," +
              Tap(130, kSettingsX, kSettingsY));
  // Reading a key that was never written gives false, which would satisfy the EXPECT_FALSE lines.
  // They count only because Run(140) is asserted first and passes the last sampled frame, 133.
  std::map<std::string, bool> seen;
  first.onFrame = [&](app::Application& app, std::int64_t i) {
    // Seen before frame i runs, so after what frame i - 1 did.
    if (i == 40) seen["music before"] = Playing(app, kMusic);
    if (i == 73) seen["music button's click"] = Playing(app, kClicks);
    if (i == 74) seen["music after"] = Playing(app, kMusic);
    if (i == 74) seen["debug button"] = Active(app, std::string(kPopup) + "/Panel/Debug");
    // Earlier clicks, long now, end here, after the sound went off: a click from the taps at 115
    // and 130 would still play at 133.
    if (engine::AudioSource* clicks = Source(app, kClicks); i == 110 && clicks) clicks->Stop();
    // Three frames after the tap at 130, the same distance at which the music button's click was
    // looked for (70 and 73), so the two samples are comparable.
    if (i == 133) seen["click with sound off"] = Playing(app, kClicks);
  };
  ASSERT_TRUE(first.Run(140)) << first.failure;
  EXPECT_EQ(first.Errors(), "");
  EXPECT_TRUE(seen["music before"]);
  EXPECT_TRUE(seen["music button's click"]) << "the sound was still on";
  EXPECT_FALSE(seen["music after"]) << "music stops at once";
  EXPECT_FALSE(seen["click with sound off"]);
  EXPECT_FALSE(seen["debug button"]) << "the shipped debug flag is off";
  EXPECT_EQ(first.Pref("Music"), 0);
  EXPECT_EQ(first.Pref("Sound"), 0);
  EXPECT_EQ(first.Pref("Vibration"), 0);

  // The application again, on the same data folder.
  Replay second;
  // Overwriting is needed in case the second data folder already has a prefs.json; without the
  // option copy_file reports an error when the target exists. The file brings the progress along
  // as well, so no StartAt is called here.
  std::filesystem::copy_file(first.data.path() / "prefs.json", second.data.path() / "prefs.json",
                             std::filesystem::copy_options::overwrite_existing);
  // Each flag starts at the value that fails its check, so an observer that never reached its
  // frame cannot pass the test.
  bool musicLater = true, musicButtonOff = false, soundButtonOff = false;
  second.onFrame = [&](app::Application& app, std::int64_t i) {
    // By frame 119 the window opened by the tap at 40 has had 79 frames to appear, and the level
    // has long since started.
    if (i != 119) return;
    musicLater = Playing(app, kMusic);
    musicButtonOff = Active(app, std::string(kPopup) + "/Panel/Music/Off");
    soundButtonOff = Active(app, std::string(kPopup) + "/Panel/Sound/Off");
  };
  second.Input(Tap(40, kSettingsX, kSettingsY));
  ASSERT_TRUE(second.Run(120)) << second.failure;
  EXPECT_EQ(second.Story(), "started Level01");
  EXPECT_FALSE(musicLater) << "the level start leaves the music off";
  EXPECT_TRUE(musicButtonOff);
  EXPECT_TRUE(soundButtonOff);
  EXPECT_EQ(second.Pref("Music"), 0);
}

// The recorded URLs are static state that outlives a single Replay, so they are cleared on both
// sides of the test: nothing leaks in from an earlier test or out to a later one.
class RatingReplay : public testing::Test {
 protected:
  void SetUp() override { engine::Url::ClearRecorded(); }
  void TearDown() override { engine::Url::ClearRecorded(); }
};

TEST_F(RatingReplay, TheWinOfLevelFourAsksOnceAndFourOrMoreStarsOpenTheStorePage) {
  struct Case {
    int stars;
    bool storeOpens;
  };
  // Four and three stars sit on either side of the limit, so a shift of one in either direction
  // fails a case.
  for (const Case& c : {Case{5, true}, Case{4, true}, Case{3, false}}) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars");
    // SetUp runs once for the whole test, but the loop plays three replays. Without this, the page
    // opened for 5 stars would still be counted for 4 and 3.
    engine::Url::ClearRecorded();
    Replay replay;
    // StartAt counts from 0, so 3 is Level04.
    replay.StartAt(3);
    replay.OnLevel("Level04", "level_04_win.json");
    // The popup shows a second after the win; a star, then Rate.
    replay.OnWinEvents(Tap(90, StarX(c.stars), 1170) + "," + Tap(120, kRateX, kRateY));
    // Overwritten on every observed frame, so after the run it tells what the last one saw.
    bool popupAtEnd = true;
    replay.onFrame = [&](app::Application& app, std::int64_t) {
      popupAtEnd = app.runtime().scene().Find("OverlayCanvas/RateUsPopup") != nullptr;
    };
    ASSERT_TRUE(replay.Run(420)) << replay.failure;
    ASSERT_EQ(replay.Story(), "started Level04, won Level04");
    EXPECT_EQ(replay.Errors(), "");
    EXPECT_EQ(rubout_test::Occurrences(replay.SdkLog(), "\"call\":\"rating_prompt\""), 1) << replay.SdkLog();
    const std::vector<std::string>& opened = engine::Url::Recorded();
    if (c.storeOpens) {
      // Must be an ASSERT: the next line reads opened[0], which does not exist in an empty list.
      ASSERT_EQ(opened.size(), 1u);
      // rfind with position 0 can match only at the very start, which makes this a "starts with"
      // test; whatever follows "id=" is left open.
      EXPECT_EQ(opened[0].rfind("https://store.rubout.example/store/apps/details?id=", 0), 0u) << opened[0];
    } else {
      EXPECT_TRUE(opened.empty());
    }
    EXPECT_FALSE(popupAtEnd) << "the popup removes itself after a rating";
  }
}

// The same taps are played with the flag on and off. With the shipped content the tap at 70 must
// find no button, so no menu opens and the level stays Level01.
TEST(InterfaceReplay, TheDebugFlagInContentLetsTheSettingsWindowOpenTheLevelSwitcher) {
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug flag on" : "shipped content");
    Replay replay;
    replay.StartAt(0);
    if (debug) {
      replay.UseContentCopy([](const std::filesystem::path& content) {
        std::ofstream(content / "project_context.json")
            << R"({"name": "ProjectContext", "components": [{"type": "ProjectInstaller", "IsDebug": true}]})";
      });
    }
    replay.Input(Tap(40, kSettingsX, kSettingsY) + "," + Tap(70, kLevelsX, kLevelsY) + "," +
                 Tap(100, kStepRightX, kStepRightY));
    bool menuOpen = false;
    replay.onFrame = [&](app::Application& app, std::int64_t i) {
      // Frame 90 lies between the tap that opens the menu (70) and the one that steps forward
      // (100), so the menu is looked at before the step changes the level.
      if (i == 90) menuOpen = Active(app, "OverlayCanvas/DebugSwitcher/Menu");
    };
    ASSERT_TRUE(replay.Run(160)) << replay.failure;
    EXPECT_EQ(replay.Errors(), "");
    EXPECT_EQ(menuOpen, debug);
    EXPECT_EQ(replay.Story(), debug ? "started Level01, next Level01, started Level02" : "started Level01");
    // The stored index counts from 0: stepping on from Level01 stores 1, which stands for Level02.
    EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), debug ? 1 : 0);
  }
}

// Three ways to break the file: it is gone, it parses but lacks the installer, or the flag has the
// wrong type. In each one the level must still start and the debug button stay hidden.
TEST(InterfaceReplay, ABrokenProjectContextIsAnErrorNamingItAndTheGamePlaysWithDebugOff) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* error;
  };
  const Case cases[] = {
      {"no file", nullptr, "project_context.json"},
      {"no installer", R"({"name": "ProjectContext", "components": []})",
       "the root object has no ProjectInstaller"},
      {"wrong type",
       R"({"name": "ProjectContext", "components": [{"type": "ProjectInstaller", "IsDebug": "yes"}]})",
       "IsDebug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replay replay;
    replay.StartAt(0);
    replay.UseContentCopy([&](const std::filesystem::path& content) {
      if (c.text) {
        std::ofstream(content / "project_context.json") << c.text;
      } else {
        std::filesystem::remove(content / "project_context.json");
      }
    });
    replay.Input(Tap(40, kSettingsX, kSettingsY));
    // Starts true so that the check at the end fails unless frame 70 was really observed.
    bool debugButton = true;
    replay.onFrame = [&](app::Application& app, std::int64_t i) {
      if (i == 70) debugButton = Active(app, std::string(kPopup) + "/Panel/Debug");
    };
    ASSERT_TRUE(replay.Run(80)) << replay.failure;
    EXPECT_EQ(replay.Story(), "started Level01");
    const std::string errors = replay.Errors();
    // Two separate demands on the log: it names the file, and it gives the detail that belongs to
    // this case.
    EXPECT_NE(errors.find("project_context.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    EXPECT_FALSE(debugButton);
  }
}

TEST(InterfaceReplay, ADoubleTapOnTheHintButtonEarnsTheHint) {
  struct Case {
    int gap;  // frames from the first tap to the second
    engine::Vec2 at;
  };
  const engine::Vec2 hint{static_cast<float>(rubout_test::kHintX), static_cast<float>(rubout_test::kHintY)};
  // The advertisement opens with the first tap's release; even a second tap right on its close
  // control belongs to the tap that opened it.
  const engine::Vec2 close = engine::PublisherSdk::kCloseRect.center();
  // Gaps are added to the first tap's frame, 45: a gap of 3 puts the second tap at 48, a gap of 20
  // at 65. The short and long gaps probe different moments of the advertisement's opening.
  for (const Case& c :
       {Case{3, hint}, Case{5, hint}, Case{8, hint}, Case{14, hint}, Case{5, close}, Case{20, close}}) {
    SCOPED_TRACE("second tap " + std::to_string(c.gap) + " frames after the first at " +
                 std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    Replay replay;
    replay.StartAt(2);
    replay.AnswerEchoes();
    replay.Input(Tap(45, hint.x, hint.y) + "," + Tap(45 + c.gap, c.at.x, c.at.y));
    bool hinted = false;
    // The condition given to RunUntil takes no arguments, so onFrame keeps the application's
    // address for it. It is dereferenced only after two starts have been counted, when frames have
    // already run.
    app::Application* running = nullptr;
    replay.onFrame = [&](app::Application& app, std::int64_t) { running = &app; };
    ASSERT_TRUE(replay.RunUntil(600, [&] {
      // The first start is the ordinary level, the second the one restarted with the hint. The
      // hint is sampled at that moment, before later play could end it.
      if (replay.Count("started") < 2) return false;
      HintService* hints = rubout_test::FindHintService(*running);
      hinted = hints && hints->IsHintActive();
      return true;
    })) << replay.failure;
    const std::string sdk = replay.SdkLog();
    EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
    // Together with the next check this shows that the second tap did nothing: it neither closed
    // the advertisement nor asked for another one.
    EXPECT_EQ(rubout_test::Occurrences(sdk, "close_pressed"), 0) << sdk;
    EXPECT_EQ(rubout_test::Occurrences(sdk, "\"call\":\"show_rewarded\""), 1) << sdk;
    EXPECT_EQ(replay.Story(), "started Level03, restart Level03, started Level03");
    EXPECT_TRUE(hinted);
  }
}

// ---------------------------------------------------------------- layout

engine::Rect WorldRect(const engine::GameObject* go) {
  // Corners 0 and 2 are diagonal opposites, taken as lower left and upper right, so the result
  // fits rects that are neither rotated nor mirrored.
  const auto c = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Where a label's text is drawn on the screen.
engine::Rect DrawnRect(engine::GameObject* go) {
  auto* text = go->GetComponent<engine::Text>();
  const engine::Rect local = text->drawnRect();
  const engine::Mat3 m = go->transform().localToWorldMatrix();
  const engine::Vec2 a = m.TransformPoint(local.min()), b = m.TransformPoint(local.max());
  // The min and abs keep the size positive even if the transform swaps the two corners. An empty
  // text still comes out with width 0, which the layout test looks for.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The comparisons are strict, so rects that only share an edge do not overlap: for 0 to 10 and 10
// to 20, 10 < 10 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every shipped level's task text, in play order.
std::vector<std::string> ShippedTaskTexts() {
  std::vector<std::string> tasks;
  for (const rubout_test::ShippedLevel& shipped : rubout_test::ShippedLevels()) {
    std::string task;
    const nlohmann::json level = rubout_test::ReadShippedContent(shipped.file);
    for (const auto& component : level.at("components"))
      if (component.value("type", "") == "LevelData") task = component.value("LevelTaskText", "");
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The empty text is
    // still pushed, so positions in the list keep matching level numbers.
    EXPECT_FALSE(task.empty()) << shipped.file << " has no task text";
    tasks.push_back(task);
  }
  return tasks;
}

// Plays one level only and puts every level's number and task into its labels in turn, which
// spares a replay per level.
TEST(InterfaceLayout, NoLabelButtonOrBadgeCoversAnotherWithAnyShippedLevelsTask) {
  const std::vector<std::string> tasks = ShippedTaskTexts();
  // Guards against an empty or shortened list, with which the loop below would pass while checking
  // little or nothing.
  ASSERT_GE(tasks.size(), 15u);
  Replay replay;
  replay.StartAt(0);
  std::vector<std::string> faults;
  // Set on the observer's last line. A failed ASSERT inside the lambda leaves only the lambda, so
  // this tells whether the whole check ran.
  bool checked = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i != 60) return;
    engine::Scene& scene = app.runtime().scene();
    // These rects do not depend on the texts, so they are measured once and copied for each level.
    std::map<std::string, engine::Rect> fixed;
    for (const char* path : {"MainCanvas/RestartButton", "MainCanvas/HintButton", "MainCanvas/SettingsButton",
                             "MainCanvas/RightCornerContent"}) {
      engine::GameObject* go = scene.Find(path);
      ASSERT_NE(go, nullptr) << path;
      fixed[path] = WorldRect(go);
    }
    engine::GameObject* row = scene.Find("MainCanvas/LevelNumber");
    engine::GameObject* caption = scene.Find("MainCanvas/LevelNumber/Caption");
    engine::GameObject* number = scene.Find("MainCanvas/LevelNumber/Number");
    engine::GameObject* task = scene.Find("MainCanvas/LevelTask");
    ASSERT_TRUE(row && caption && number && task);
    auto* layout = row->GetComponent<engine::HorizontalLayoutGroup>();
    ASSERT_NE(layout, nullptr) << "the level number's row is laid out";
    for (size_t level = 0; level < tasks.size(); ++level) {
      const std::string shown = std::to_string(level + 1);
      number->GetComponent<engine::Text>()->SetText(" " + shown);
      // All levels are tried within one frame, so the row is laid out by hand here; measuring
      // without it could use the places that suited the previous number.
      layout->Layout();
      task->GetComponent<engine::Text>()->SetText(tasks[level]);
      std::map<std::string, engine::Rect> all = fixed;
      const engine::Rect word = DrawnRect(caption), digits = DrawnRect(number);
      all["the word Level"] = word;
      all["the level number"] = digits;
      all["the task"] = DrawnRect(task);
      const std::string where = "level " + shown + " (\"" + tasks[level] + "\"): ";
      // The inner loop starts after a, so each pair is compared once and nothing with itself: 4
      // fixed rects and 3 labels make 21 pairs.
      for (auto a = all.begin(); a != all.end(); ++a) {
        // A label that draws nothing could pass the overlap check simply by covering nothing, so
        // it is reported separately.
        if (a->second.width <= 0) faults.push_back(where + a->first + " is not drawn");
        for (auto b = std::next(a); b != all.end(); ++b)
          if (Overlap(a->second, b->second)) faults.push_back(where + a->first + " covers " + b->first);
      }
      // Caption and number are centred as one phrase, from the left edge of the word to the right
      // edge of the digits: edges at 440 and 640 give 540. Anything from 538.5 to 541.5 passes.
      const float centre = (word.xMin() + digits.xMax()) * 0.5f;
      if (std::abs(centre - 540.0f) > 1.5f)
        faults.push_back(where + "\"Level " + shown + "\" is centred at x " + std::to_string(centre));
    }
    // The advertisement's close control stands clear of every button of the level screen.
    for (BaseButton* button : scene.FindObjectsOfType<BaseButton>(true)) {
      // Leaves out the CloseSpace type and every button whose path does not begin with
      // "MainCanvas/", such as those of the overlay windows.
      if (button->TypeName() == "CloseSpace" || button->gameObject()->Path().rfind("MainCanvas/", 0) != 0)
        continue;
      if (Overlap(WorldRect(button->gameObject()), engine::PublisherSdk::kCloseRect))
        faults.push_back("the advertisement's close control covers " + button->gameObject()->Path());
    }
    checked = true;
  };
  ASSERT_TRUE(replay.Run(61)) << replay.failure;
  EXPECT_TRUE(checked);
  // Faults are collected and joined rather than asserted one by one, so a single failure prints
  // the complete list for all levels.
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_EQ(all, "");
}

}  // namespace
