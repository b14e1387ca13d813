/*
 * Drives two settings panels, a pop-up window and a slide-out button group, in a scene built from
 * JSON text. A test calls Make() to build the scene and find both panels, then raises clicks or
 * taps the screen, runs frames by hand and reads back what the buttons show, what the settings
 * service holds and where the group stands. Both panels act on the same service. Derived fixtures
 * add a recorder for the slide and a world with the debug flag on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/services/settings_service.h"
#include "game/ui/base_window.h"
#include "game/ui/settings_panels.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/panel_world.h"

namespace {

using rubout_test::Box;

// A switch button at (x, y), 100 x 100, showing "On" or "Off".
std::string SwitchButton(const std::string& path, const std::string& name, float x, float y) {
  // The On and Off children are referenced by path, so the path passed in must be where the parent
  // really sits: "Popup" and "Sound" give "@Popup/Sound/On". Shows() reads the active state of
  // these same two children.
  return R"({"name": ")" + name + R"(", "components": [)" + Box(x, y, 100, 100) +
         R"(, {"type": "Image"}, {"type": "Button"},
      {"type": "DefaultButton", "onStateObjects": ["@)" +
         path + "/" + name + R"(/On"], "offStateObjects": ["@)" + path + "/" + name + R"(/Off"]}],
      "children": [{"name": "On"}, {"name": "Off"}]})";
}

// The settings window (buttons along y 200) with the gear that opens it, and the slide-out group
// whose button column starts at anchored y 2000.
std::string Panels() {
  using rubout_test::kFill;
  const std::string popup = "Popup";
  const std::string group = "Group/Buttons";
  // The window's buttons stand 150 apart, which leaves gaps of 50 so that a tap hits just one. The
  // group's buttons all sit at 0, 0 of their column, so tests reach them through Click() and not
  // by touch.
  return rubout_test::CanvasWith(
      R"({"name": "Opener", "components": [)" + Box(900, 2200, 100, 100) +
      R"(, {"type": "Image"}, {"type": "Button"}, {"type": "SettingsButton"}]},
    {"name": "Popup", "components": [)" +
      kFill + R"(, {"type": "CanvasGroup", "alpha": 0},
      {"type": "SettingsPopUp", "m_soundButton": "@Popup/Sound:DefaultButton",
       "m_musicButton": "@Popup/Music:DefaultButton", "m_vibroButton": "@Popup/Vibro:DefaultButton",
       "m_gdprButton": "@Popup/Gdpr:DefaultButton", "m_debugButton": "@Popup/Debug:DefaultButton",
       "m_supportButton": "@Popup/Support:DefaultButton"}],
     "children": [)" +
      SwitchButton(popup, "Sound", 0, 200) + ", " + SwitchButton(popup, "Music", 150, 200) + ", " +
      SwitchButton(popup, "Vibro", 300, 200) + ", " + SwitchButton(popup, "Gdpr", 450, 200) + ", " +
      SwitchButton(popup, "Debug", 600, 200) + ", " + SwitchButton(popup, "Support", 750, 200) + R"(]},
    {"name": "Group", "components": [)" +
      kFill + R"(, {"type": "CanvasGroup"},
      {"type": "SettingsUI", "m_settingsButton": "@Group/Gear:DefaultButton",
       "m_soundButton": "@Group/Buttons/Sound:DefaultButton", "m_musicButton": "@Group/Buttons/Music:DefaultButton",
       "m_vibroButton": "@Group/Buttons/Vibro:DefaultButton", "m_gdprButton": "@Group/Buttons/Gdpr:DefaultButton",
       "m_debugButton": "@Group/Buttons/Debug:DefaultButton", "m_buttonGroup": "@Group/Buttons:RectTransform"}],
     "children": [{"name": "Gear", "components": [)" +
      Box(50, 2200, 100, 100) + R"(, {"type": "Image"}, {"type": "Button"}, {"type": "DefaultButton"}]},
      {"name": "Buttons", "components": [)" +
      Box(50, 2000, 100, 1000) + R"(], "children": [)" + SwitchButton(group, "Sound", 0, 0) + ", " +
      SwitchButton(group, "Music", 0, 0) + ", " + SwitchButton(group, "Vibro", 0, 0) + ", " +
      SwitchButton(group, "Gdpr", 0, 0) + ", " + SwitchButton(group, "Debug", 0, 0) + "]}]}");
}

// The scene is built in Make() and not in SetUp(), which lets a test subscribe to the world's
// events before the panels exist, as the debug test does.
class SettingsPanelsTest : public testing::Test {
 protected:
  // The world takes the debug flag when it is constructed, so the flag has to come in here. The
  // default argument keeps the fixture default-constructible, which TEST_F needs.
  explicit SettingsPanelsTest(bool isDebug = false) : world(isDebug) {}

  void Make() {
    root = world.Make(Panels());
    ASSERT_TRUE(root);
    popupUi = root->Find("Popup")->GetComponent<Ombrel::SettingsPopUp>();
    groupUi = root->Find("Group")->GetComponent<SettingsUI>();
    world.rt().RunFrame();
  }
  // What a switch button shows: true on, false off; fails when both or neither show.
  bool Shows(const std::string& path) {
    engine::GameObject* button = root->Find(path);
    const bool on = button->Find("On")->activeSelf();
    EXPECT_NE(on, button->Find("Off")->activeSelf()) << path;
    return on;
  }
  // Raises the click event directly, without pointer or hit test, so it also works on the window
  // while that is still closed. Tests of real touches use pointer.Tap().
  void Click(const std::string& path) { root->Find(path)->GetComponent<engine::Button>()->onClick.Raise(); }
  float GroupY() {
    return root->Find("Group/Buttons")->GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }
  float GearAngle() { return root->Find("Group/Gear")->transform().localRotation(); }

  rubout_test::PanelWorld world;
  // Must stay below world: its initializer calls world.rt(), and members are built in declaration
  // order.
  rubout_test::ScriptedPointer pointer{world.rt()};
  engine::GameObject* root = nullptr;
  Ombrel::SettingsPopUp* popupUi = nullptr;
  SettingsUI* groupUi = nullptr;
};

TEST_F(SettingsPanelsTest, OnAFirstRunEverySwitchShowsOn) {
  Make();
  for (const char* path : {"Popup/Sound", "Popup/Music", "Popup/Vibro", "Group/Buttons/Sound",
                           "Group/Buttons/Music", "Group/Buttons/Vibro"})
    EXPECT_TRUE(Shows(path)) << path;
}

TEST_F(SettingsPanelsTest, AClickFlipsTheStoredSwitchAndShowsItsNewState) {
  struct Case {
    const char* button;
    bool (SettingsService::*read)() const;
    const char* key;
  };
  const Case cases[] = {
      {"Popup/Sound", &SettingsService::IsSoundOn, SettingsService::SoundKey},
      {"Popup/Music", &SettingsService::IsMusicOn, SettingsService::MusicKey},
      {"Popup/Vibro", &SettingsService::IsVibroOn, SettingsService::VibrationKey},
      {"Group/Buttons/Sound", &SettingsService::IsSoundOn, SettingsService::SoundKey},
      {"Group/Buttons/Music", &SettingsService::IsMusicOn, SettingsService::MusicKey},
      {"Group/Buttons/Vibro", &SettingsService::IsVibroOn, SettingsService::VibrationKey},
  };
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The first click turns the switch off, the second on again. Ending on "on" matters because
    // the rows share one world: the group's sound row can expect false first only if the window's
    // row left sound on.
    for (bool expected : {false, true}) {
      Click(c.button);
      EXPECT_EQ((world.settings.*c.read)(), expected);
      EXPECT_EQ(Shows(c.button), expected);
      // Stored by the end of the click's frame: a fresh read of the preference file agrees.
      world.rt().RunFrame();
      engine::PreferenceStore reread = engine::PreferenceStore::Open(world.ad.dir.path());
      // The fallback of -1 differs from both stored values, so a key that was never written fails
      // here instead of passing as off.
      EXPECT_EQ(reread.GetInt(c.key, -1), expected ? 1 : 0);
    }
  }
}

TEST_F(SettingsPanelsTest, MusicSwitchedInOnePanelShowsInBothButSoundOnlyInItsOwn) {
  Make();
  Click("Popup/Music");
  EXPECT_FALSE(Shows("Popup/Music"));
  EXPECT_FALSE(Shows("Group/Buttons/Music"));
  Click("Group/Buttons/Music");
  EXPECT_TRUE(Shows("Popup/Music"));
  EXPECT_TRUE(Shows("Group/Buttons/Music"));
  Click("Popup/Sound");
  EXPECT_FALSE(Shows("Popup/Sound"));
  // The stored sound setting is now off, yet the group's button still shows on: its picture does
  // not follow a click in the window, as the music switch did above.
  EXPECT_TRUE(Shows("Group/Buttons/Sound"));
}

TEST_F(SettingsPanelsTest, TheSettingsButtonOpensTheWindowAndItsButtonsWorkByTouch) {
  Make();
  pointer.Tap({950, 2250});
  world.rt().RunFrame();
  EXPECT_EQ(popupUi->isShownNow, true);
  pointer.Tap({50, 250});  // sound
  EXPECT_FALSE(world.settings.IsSoundOn());
  EXPECT_FALSE(Shows("Popup/Sound"));
}

TEST_F(SettingsPanelsTest, SupportOpensTheSdkPageAndGdprOnlyClicks) {
  Make();
  Click("Popup/Support");
  EXPECT_EQ(world.ad.sdk.Count("support_page"), 1);
  world.rt().RunFrame();
  Click("Popup/Gdpr");
  Click("Group/Buttons/Gdpr");
  EXPECT_TRUE(world.ClickSource()->isPlaying());
  EXPECT_EQ(world.ad.sdk.Count("support_page"), 1);
  EXPECT_TRUE(world.settings.IsSoundOn());
  EXPECT_TRUE(world.settings.IsMusicOn());
  EXPECT_TRUE(world.settings.IsVibroOn());
}

// One step of a slide: the group's anchored y and the gear's angle.
using Step = std::pair<float, float>;

class SettingsSlideTest : public SettingsPanelsTest {
 protected:
  // The states from the click's frame until the slide has ended.
  std::vector<Step> Slide() {
    std::vector<Step> steps;
    Click("Group/Gear");
    // Recorded before a frame has run: the click itself makes the first step, so entry 0 of an
    // opening slide is already 1940.
    steps.emplace_back(GroupY(), GearAngle());
    for (int guard = 0; guard < 100 && groupUi->IsAnimatingNow(); ++guard) {
      world.rt().RunFrame();
      steps.emplace_back(GroupY(), GearAngle());
    }
    world.rt().RunFrame();
    return steps;
  }
};

TEST_F(SettingsSlideTest, TheGroupSlidesSixtyUnitsAFrameWhileTheGearTurns) {
  Make();
  // Four buttons show without the debug flag: 4 x 200 + 50 below the start.
  EXPECT_EQ(groupUi->NumObjectsInGroup(), 4);
  EXPECT_FLOAT_EQ(groupUi->OpenedGroupPos(), 2000 - 850);

  // The open position is 1150, which steps of 60 from 2000 do not hit: 14 steps give 1160 and the
  // 15th gives 1100, where the slide stops. The 16th entry repeats 1100, because the frame that
  // ends the slide does not move the group.
  const std::vector<Step> opening = Slide();
  ASSERT_EQ(opening.size(), 16u);
  // The gear turns by 20 for eight steps, up to 160, then rests at 150 while the group still
  // moves. Entry 8 holds for the remaining steps, hence the index capped at 8.
  const float gearOpening[] = {20, 40, 60, 80, 100, 120, 140, 160, 150};
  for (size_t i = 0; i < opening.size(); ++i) {
    EXPECT_FLOAT_EQ(opening[i].first, i < 15 ? 2000 - 60.0f * static_cast<float>(i + 1) : 1100) << i;
    EXPECT_FLOAT_EQ(opening[i].second, gearOpening[std::min<size_t>(i, 8)]) << i;
  }
  // Not snapped: it stops 50 beyond the open position.
  EXPECT_TRUE(groupUi->IsOpened());
  EXPECT_FLOAT_EQ(GroupY(), 1100);

  const std::vector<Step> closing = Slide();
  ASSERT_EQ(closing.size(), 16u);
  // Closing turns the gear on in the same direction, 150 + 8 x 20 = 310, and then puts it at 0.
  const float gearClosing[] = {170, 190, 210, 230, 250, 270, 290, 310, 0};
  for (size_t i = 0; i < closing.size(); ++i) {
    EXPECT_FLOAT_EQ(closing[i].first, i < 15 ? 1100 + 60.0f * static_cast<float>(i + 1) : 2000) << i;
    EXPECT_FLOAT_EQ(closing[i].second, gearClosing[std::min<size_t>(i, 8)]) << i;
  }
  EXPECT_FALSE(groupUi->IsOpened());
}

TEST_F(SettingsSlideTest, ASecondClickDuringASlideIsIgnored) {
  Make();
  Click("Group/Gear");
  world.rt().RunFrames(3);
  Click("Group/Gear");
  // One step on the click and three in the frames: 2000 - 240 = 1760. The second click neither
  // adds a step nor reverses the slide.
  EXPECT_FLOAT_EQ(GroupY(), 2000 - 4 * 60);
  world.rt().RunFrames(30);
  EXPECT_TRUE(groupUi->IsOpened());
  EXPECT_FLOAT_EQ(GroupY(), 1100);
  EXPECT_FLOAT_EQ(GearAngle(), 150);
}

TEST_F(SettingsSlideTest, BetweenLevelsAnOpenGroupSlidesBackButOneStillOpeningStaysOpen) {
  Make();
  Slide();
  ASSERT_TRUE(groupUi->IsOpened());
  // The group is open and at rest here, so the hub's call starts a closing slide; 30 frames leave
  // room for its 15 steps.
  world.hub().NextLevelActions();
  world.rt().RunFrames(30);
  EXPECT_FALSE(groupUi->IsOpened());
  EXPECT_FLOAT_EQ(GroupY(), 2000);
  EXPECT_FLOAT_EQ(GearAngle(), 0);

  Click("Group/Gear");
  world.rt().RunFrame();
  world.hub().RestartCalled(true);  // still sliding open: ignored
  world.rt().RunFrames(30);
  EXPECT_TRUE(groupUi->IsOpened());
  EXPECT_FLOAT_EQ(GroupY(), 1100);
}

class DebugBuildPanelsTest : public SettingsPanelsTest {
 protected:
  DebugBuildPanelsTest() : SettingsPanelsTest(/*isDebug=*/true) {}
};

TEST_F(SettingsPanelsTest, WithoutTheDebugFlagTheDebugButtonsAreHidden) {
  Make();
  EXPECT_FALSE(root->Find("Popup/Debug")->activeSelf());
  EXPECT_FALSE(root->Find("Group/Buttons/Debug")->activeSelf());
}

TEST_F(DebugBuildPanelsTest, WithTheDebugFlagTheDebugButtonsShowTakeRoomAndToggleTheSwitcher) {
  int toggles = 0;
  world.debug.OnDebugClicked += [&] { ++toggles; };
  Make();
  EXPECT_TRUE(root->Find("Popup/Debug")->activeSelf());
  EXPECT_TRUE(root->Find("Group/Buttons/Debug")->activeSelf());
  EXPECT_EQ(groupUi->NumObjectsInGroup(), 5);
  // Five buttons take 5 x 200 + 50 = 1050, one slot more than without the flag.
  EXPECT_FLOAT_EQ(groupUi->OpenedGroupPos(), 2000 - 1050);
  Click("Popup/Debug");
  Click("Group/Buttons/Debug");
  EXPECT_EQ(toggles, 2);
}

}  // namespace
