/*
 * Runs the lose window from the shipped content on a small canvas of its own, swapping the path of
 * its picture list where a test needs another. Make has to come first in a test that uses the
 * window, as it fills the pointers the other helpers read. Tests show and hide the window through
 * hub, hint and pointer events, and use Settle to let the fades finish. The window and its retry
 * button are checked separately, because one can be hidden while the other stays.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/ui_image.h"
#include "game/ui/base_button.h"
#include "game/ui/loose_ui_window.h"
#include "game/ui/losing_emojis.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/ui_world.h"

namespace {

// Reads from the source tree, so the tests follow the content as it stands. A file that cannot be
// opened gives an empty text, which Replaced then reports because it does not find the path it
// looks for.
std::string ShippedText(const std::string& contentPath) {
  std::ifstream in(std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content" / contentPath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the first occurrence only. A missing `from` fails the test and returns the text
// unchanged, so a renamed path in the content cannot pass unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The shipped lose window on a canvas of its own (its pictures need a graphics context); `emojis`
// names its picture list.
class LoseWindowTest : public rubout_test::GlTest {
 protected:
  void Make(const std::string& emojis = "ui/losing_emojis.json") {
    canvas = world.Make(R"({"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "EventSystem"}]})");
    ASSERT_TRUE(canvas);
    // Even with the default list the replacement runs, which confirms that the shipped window
    // names that file.
    std::string text = Replaced(ShippedText("ui/lose_window.json"), "ui/losing_emojis.json", emojis);
    ASSERT_TRUE(world.Make(text, canvas));
    window = canvas->Find("LoseWindow");
    emoji = window->Find("Panel/Emoji")->GetComponent<engine::UiImage>();
    retry = window->Find("Panel/Retry")->GetComponent<BaseButton>();
    world.rt().RunFrame();
  }
  bool WindowShown() const { return window->GetComponent<LooseUIWindow>()->isShownNow == true; }
  // isShownNow is an optional. It is empty until the button has first been shown or hidden, and
  // comparing an empty one with true gives false.
  bool RetryShown() const { return retry->isShownNow == true; }
  std::vector<std::shared_ptr<engine::Sprite>> Emojis(const std::string& path) {
    std::vector<std::string> errors;
    auto list = world.assets.Load<LosingEmojis>(engine::AssetRef::FromPath(path), errors);
    EXPECT_TRUE(list);
    return list ? list->emojis : std::vector<std::shared_ptr<engine::Sprite>>{};
  }
  void Settle() { world.rt().RunFrames(20); }

  rubout_test::UiWorld world;
  // These point into the world's scene and own nothing. They are set by Make and go stale once the
  // canvas is destroyed.
  engine::GameObject* canvas = nullptr;
  engine::GameObject* window = nullptr;
  engine::UiImage* emoji = nullptr;
  BaseButton* retry = nullptr;
};

TEST_F(LoseWindowTest, EachFailShowsTheNextPictureOfTheListStartingWithTheFirst) {
  world.WriteFile("ui/one_emoji.json", R"({"type": "LosingEmojis", "emojis": ["textures/emoji_dizzy.png"]})");
  struct Case {
    const char* list;
    std::vector<int> shown;  // index into the list, fail by fail
  };
  const Case cases[] = {
      {"ui/losing_emojis.json", {0, 1, 2, 0}},
      {"ui/one_emoji.json", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // A new window for each list, since the position in the list is counted from the window's
    // first fail.
    Make(c.list);
    const auto emojis = Emojis(c.list);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      world.hub().LevelFailed();
      // Compares sprite identity, which works because the list and the window load through the
      // same assets. The list index wraps: the fourth fail shows picture 0 again in the first
      // case.
      EXPECT_EQ(emoji->sprite(), emojis[c.shown[i]]) << "fail " << i;
      // Restarts, wins and hints do not move it.
      world.hub().RestartCalled(false);
      world.hub().LevelWon();
    }
    // Without this the old window would still be listening to the hub during the next case.
    engine::DestroyImmediate(canvas);
  }
}

TEST_F(LoseWindowTest, AFailShowsItWithItsButtonAndAResetAWinOrAHintHideBoth) {
  Make();
  struct Case {
    const char* what;
    std::function<void()> hide;
  };
  const Case cases[] = {
      {"reset", [&] { world.hub().OnResetDataBetweenLevels.Raise(); }},
      {"win", [&] { world.hub().LevelWon(); }},
      {"pre-hint", [&] { world.ad.hints->OnPreHintActivated.Raise(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row shows the window again first, so this also covers a show after every kind of hide
    // before it.
    world.hub().LevelFailed();
    Settle();
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(RetryShown());
    c.hide();
    Settle();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(RetryShown());
  }
}

TEST_F(LoseWindowTest, ATapBesideThePanelClosesTheWindowButNotItsButton) {
  Make();
  world.hub().LevelFailed();
  Settle();
  rubout_test::ScriptedPointer pointer(world.rt());
  pointer.Tap({40, 40});
  Settle();
  EXPECT_FALSE(WindowShown());
  // The player can still retry after closing the window, because the button keeps its own shown
  // state.
  EXPECT_TRUE(RetryShown());
}

TEST_F(LoseWindowTest, PhysicsLevelsPlaceThePictureAndZeroMeansItsOwnPlace) {
  Make();
  // Read before any placement, as this is the place a zero position has to bring the picture back
  // to.
  const engine::Vec3 home = emoji->transform().localPosition();
  struct Case {
    engine::Vec2 sent;
    engine::Vec2 expected;
  };
  const engine::Vec2 homeXY = home.xy();
  // The zero rows follow rows that moved the picture, so staying put would fail. (7e-6, 7e-6) has
  // squared length 9.8e-11 and counts as zero, while (0, 1e-4) has 1e-8 and is used as sent.
  const Case cases[] = {
      {{120, -40}, {120, -40}}, {{0, 0}, homeXY},
      {{-300, 15}, {-300, 15}}, {{7e-6f, 7e-6f}, homeXY},  // squared length below 1e-10: zero
      {{0, 1e-4f}, {0, 1e-4f}},
  };
  emoji->transform().SetLocalPosition({homeXY, 5});  // the depth is always put back to 0
  for (const Case& c : cases) {
    world.uiService.UpdateFailImagePos(c.sent);
    const engine::Vec3 at = emoji->transform().localPosition();
    EXPECT_EQ(at, engine::Vec3(c.expected, 0)) << c.sent.x << "," << c.sent.y;
  }
}

TEST_F(LoseWindowTest, AnEmptyPictureListIsALoadErrorNamingTheFileAndField) {
  world.WriteFile("ui/no_emojis.json", R"({"type": "LosingEmojis", "emojis": []})");
  std::vector<std::string> errors;
  EXPECT_FALSE(world.assets.Load<LosingEmojis>(engine::AssetRef::FromPath("ui/no_emojis.json"), errors));
  std::string all;
  // Joined into one text, so the checks do not depend on how the message is split over entries.
  for (const auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("ui/no_emojis.json"), std::string::npos) << all;
  EXPECT_NE(all.find("emojis"), std::string::npos) << all;
  EXPECT_NE(all.find("at least one picture"), std::string::npos) << all;
  // A window naming such a list does not load either.
  world.WriteFile("ui/window.json",
                  Replaced(ShippedText("ui/lose_window.json"), "ui/losing_emojis.json", "ui/no_emojis.json"));
  errors.clear();
  EXPECT_FALSE(world.assets.Load<engine::Template>(engine::AssetRef::FromPath("ui/window.json"), errors));
}

}  // namespace
