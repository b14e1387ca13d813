/*
 * Plays the rating popup from the level wins that trigger it to the store page it opens, using
 * real star, submit and close elements. Make builds a new world each time, with a chosen starting
 * level and a chosen answer from the SDK, and writes the two pictures the template names. Win
 * raises the won event and then advances the progress, and ShowPopup repeats it up to the fourth
 * level and waits out the delay. Opened links are recorded and cleared around each test. The last
 * test needs no world and checks the static store host setting by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/app_identity.h"
#include "engine/device/url.h"
#include "engine/engine_components.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/ui/rate_us_popup.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/panel_world.h"

namespace {

using rubout_test::Box;
using Yarrik_UI::Elements::StarItem;
using Yarrik_UI::Elements::StarsBar;

// Fills a 4 by 4 picture of four bytes per pixel, 64 bytes in all, with one value. Only the
// identity of the loaded sprites matters to the tests, not how they look.
void WritePicture(const std::filesystem::path& file, uint8_t shade) {
  engine::Image image{4, 4, std::vector<uint8_t>(4 * 4 * 4, shade)};
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(image.SavePng(file));
}

// Stars along y 1200, the submit button below them, the close button in the top corner. The popup
// starts hidden and not taking input, its close button hidden, the submit picture no target.
std::string Popup() {
  using rubout_test::kFill;
  std::string stars, list;
  // Star i starts at x 150 * i and is 100 wide, leaving gaps of 50. Star 3 spans 450 to 550, so
  // its centre is (500, 1250), the point a test taps.
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "S" + std::to_string(i);
    stars += std::string(i > 1 ? ", " : "") + R"({"name": ")" + name + R"(", "components": [)" +
             Box(static_cast<float>(150 * i), 1200, 100, 100) + R"(, {"type": "Image"}, {"type": "Button"},
        {"type": "StarItem", "m_emptySprite": "art/empty.png", "m_fullSprite": "art/full.png"}]})";
    // The references are listed in the same order as the stars, because a star's place in this
    // list decides which ones are filled with it.
    list += std::string(i > 1 ? ", " : "") + "\"@Rate/Stars/" + name + ":StarItem\"";
  }
  return rubout_test::CanvasWith(R"({"name": "Rate", "components": [)" + std::string(kFill) + R"(,
      {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
      {"type": "RateUsPopup", "hideDuration": 0.5, "m_stars": "@Rate/Stars:StarsBar",
       "m_rateButton": "@Rate/Submit:RateUsButton", "m_closeButton": "@Rate/Close:DefaultButton"}],
    "children": [
      {"name": "Stars", "components": [)" +
                                 kFill + R"(, {"type": "StarsBar", "m_stars": [)" + list +
                                 R"(]}], "children": [)" + stars + R"(]},
      {"name": "Submit", "components": [)" +
                                 Box(400, 800, 300, 100) + R"(, {"type": "Image", "raycastTarget": false},
        {"type": "Button"}, {"type": "RateUsButton", "offSprite": "art/empty.png", "onSprite": "art/full.png"}]},
      {"name": "Close", "components": [)" +
                                 Box(900, 2200, 100, 100) + R"(, {"type": "CanvasGroup", "alpha": 0},
        {"type": "Image"}, {"type": "Button"}, {"type": "DefaultButton"}]}]})");
}

// `agrees` is the SDK's answer to the rating prompt; without it the popup stays away.
// Interstitials are off, as in the quiet configuration.
engine::SdkConfig Prompting(bool agrees) {
  engine::SdkConfig config = rubout_test::PanelWorld::Quiet();
  config.ratingPrompt = agrees;
  return config;
}

class RateUsPopupTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    engine::Url::ClearRecorded();
  }
  void TearDown() override { engine::Url::ClearRecorded(); }

  void Make(int startShown = 1, bool sdkAgrees = true) {
    // The old pointer was built over the old world's runtime, so it goes first. A test may call
    // Make several times.
    pointer.reset();
    world.reset();
    world = std::make_unique<rubout_test::PanelWorld>(false, Prompting(sdkAgrees));
    pointer = std::make_unique<rubout_test::ScriptedPointer>(world->rt());
    // Both files have to exist before the template is loaded, since the stars and the submit
    // button name them.
    WritePicture(world->ad.dir / "content/art/empty.png", 40);
    WritePicture(world->ad.dir / "content/art/full.png", 220);
    // Set before the popup is made, so that it meets the starting level from its first frame.
    world->ad.progress.SetLevelShowNumber(startShown);
    root = world->Make(Popup());
    ASSERT_TRUE(root);
    popupObject = root->Find("Rate");
    popup = popupObject->GetComponent<RateUsPopup>();
    world->rt().RunFrame();  // it starts listening on its first frame
  }
  // A win of the level now shown; the progress moves on after the won handlers, as in play.
  void Win() {
    auto& progress = world->ad.progress;
    world->hub().LevelWon();
    progress.SetLevelShowNumber(progress.LevelShowNumber() + 1);
  }
  int Prompts() const { return world->ad.sdk.Count("rating_prompt"); }
  StarItem* Star(int i) { return root->Find("Rate/Stars/S" + std::to_string(i))->GetComponent<StarItem>(); }
  std::vector<bool> Full() {
    std::vector<bool> out;
    for (int i = 1; i <= 5; ++i) out.push_back(Star(i)->Active());
    return out;
  }
  engine::UiImage* SubmitImage() { return root->Find("Rate/Submit")->GetComponent<engine::UiImage>(); }
  // Raises the click directly, past the raycast, so it also works with no star chosen, when the
  // submit picture takes no pointer input.
  void ClickSubmit() { root->Find("Rate/Submit")->GetComponent<engine::Button>()->onClick.Raise(); }
  // Wins up to the fourth and waits out the one second before the popup shows.
  void ShowPopup() {
    // Counts on a start at level 1: the wins are those of levels 1, 2, 3 and 4, and the last
    // starts the wait. One second is 60 frames.
    for (int i = 0; i < 4; ++i) Win();
    world->rt().RunFrames(60);
    ASSERT_EQ(popup->isShownNow, true);
  }

  std::unique_ptr<rubout_test::PanelWorld> world;
  std::unique_ptr<rubout_test::ScriptedPointer> pointer;
  engine::GameObject* root = nullptr;
  engine::GameObject* popupObject = nullptr;
  RateUsPopup* popup = nullptr;
};

TEST_F(RateUsPopupTest, TheSdkIsAskedOnceAtTheWinOfTheFourthShownLevelAndNeverAgain) {
  struct Case {
    const char* what;
    int startShown;
    bool sdkAgrees;
    // A running total, not the prompts of each win. Starting at 3, the wins are of levels 3, 4 and
    // 5, which gives 0, 1, 1.
    std::vector<int> promptsAfterEachWin;
  };
  const Case cases[] = {
      {"a run from the start", 1, true, {0, 0, 0, 1, 1, 1}},
      {"a run from level 3", 3, true, {0, 1, 1}},
      {"a run starting beyond 4", 9, true, {0, 0}},
      {"a run starting at 5", 5, true, {0}},
      {"the SDK declines", 4, false, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.startShown, c.sdkAgrees);
    for (size_t i = 0; i < c.promptsAfterEachWin.size(); ++i) {
      Win();
      EXPECT_EQ(Prompts(), c.promptsAfterEachWin[i]) << "after win " << i + 1;
    }
    // A declined prompt and a start beyond level 4 both end the waiting for good, just as an
    // accepted prompt does.
    EXPECT_FALSE(popup->IsWaitingForWin());
    // Even a win of level 4 again (the debug switcher can go back) asks nothing more.
    world->ad.progress.SetLevelShowNumber(4);
    world->hub().LevelWon();
    EXPECT_EQ(Prompts(), c.promptsAfterEachWin.back());
    // Five seconds, well past the one-second delay, so a popup that was going to show would have
    // done so.
    world->rt().RunFrames(300);
    // isShownNow stays empty for a popup never shown. Starts 1 and 3 pass level 4 with an agreeing
    // SDK and show it; starts 5 and 9 miss that level, and the start at 4 is declined.
    EXPECT_EQ(popup->isShownNow.has_value(), c.sdkAgrees && c.startShown <= 4);
  }
}

TEST_F(RateUsPopupTest, ThePopupTakesInputAtOnceShowsAfterOneRealSecondAndItsCloseButtonThreeLater) {
  Make(4);
  world->rt().SetTimeScale(0);  // real time: a paused game does not hold the popup back
  const auto* group = popupObject->GetComponent<engine::CanvasGroup>();
  auto* close = root->Find("Rate/Close")->GetComponent<BaseButton>();
  EXPECT_FALSE(group->interactable());
  Win();
  // Input is taken from the win itself, a second before the popup counts as shown.
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_FALSE(popup->isShownNow.has_value());
  // Pins the delay to the frame: nothing after 59 frames, shown on the 60th.
  world->rt().RunFrames(59);
  EXPECT_FALSE(popup->isShownNow.has_value());
  world->rt().RunFrame();
  EXPECT_EQ(popup->isShownNow, true);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  // Counted from the frame that showed the popup: 179 frames without the button, then the 180th
  // completes three seconds.
  world->rt().RunFrames(179);
  EXPECT_FALSE(close->isShownNow.has_value());
  world->rt().RunFrame();
  EXPECT_EQ(close->isShownNow, true);
}

TEST_F(RateUsPopupTest, TappingAStarFillsItAndEveryStarBeforeItAndEnablesSubmit) {
  Make();
  ShowPopup();
  // Sprites are compared by address. The stars and the submit button name the same two files, so
  // equal pictures are the same object.
  const engine::Sprite* empty = Star(1)->GetComponent<engine::UiImage>()->sprite().get();
  ASSERT_TRUE(empty);
  EXPECT_EQ(Full(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_FALSE(SubmitImage()->raycastTarget());
  EXPECT_EQ(SubmitImage()->sprite().get(), empty);

  pointer->Tap({3 * 150 + 50, 1250});
  EXPECT_EQ(Full(), (std::vector<bool>{true, true, true, false, false}));
  const engine::Sprite* full = Star(1)->GetComponent<engine::UiImage>()->sprite().get();
  EXPECT_NE(full, empty);
  EXPECT_EQ(Star(3)->GetComponent<engine::UiImage>()->sprite().get(), full);
  EXPECT_EQ(Star(4)->GetComponent<engine::UiImage>()->sprite().get(), empty);
  EXPECT_TRUE(SubmitImage()->raycastTarget());
  EXPECT_EQ(SubmitImage()->sprite().get(), full);

  // Choosing a lower star after a higher one has to empty the stars beyond it, so the rating can
  // go down as well as up.
  pointer->Tap({1 * 150 + 50, 1250});
  EXPECT_EQ(Full(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(root->Find("Rate/Stars")->GetComponent<StarsBar>()->Rating(), 1);
}

TEST_F(RateUsPopupTest, SubmitOpensTheStorePageForMoreThanThreeStarsThenThePopupGoes) {
  struct Case {
    int stars;
    bool store;
  };
  const std::string link =
      std::string("https://store.rubout.example/store/apps/details?id=") + engine::ApplicationIdentifier();
  // Three and four stars sit on either side of the limit. Zero shows that submitting without a
  // choice opens nothing and still closes the popup.
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    engine::Url::ClearRecorded();
    Make();
    ShowPopup();
    // Called with the star's number counted from 1, the same number Rating reports. With zero
    // stars the call is left out, so the bar keeps its initial state.
    if (c.stars > 0) root->Find("Rate/Stars")->GetComponent<StarsBar>()->OnStarSelect(c.stars);
    // Tells whether the popup still exists; the raw pointer may be read only while this holds.
    engine::Ref<engine::GameObject> alive(popupObject);
    ClickSubmit();
    EXPECT_EQ(engine::Url::Recorded(), c.store ? std::vector<std::string>{link} : std::vector<std::string>{});
    world->rt().RunFrames(29);  // hidden now, destroyed once its half-second hide is over
    ASSERT_TRUE(alive);
    EXPECT_LT(popupObject->GetComponent<engine::CanvasGroup>()->alpha(), 1);
    // 29 and 2 make 31 frames, one past the 30 that the half-second hide takes.
    world->rt().RunFrames(2);
    EXPECT_FALSE(alive);
  }
}

TEST_F(RateUsPopupTest, APopupGoneBeforeItsCloseButtonShowsLeavesTheWaitHarmless) {
  Make();
  ShowPopup();
  // The close button is still hidden at this point, so the click is raised on it directly.
  root->Find("Rate/Close")->GetComponent<engine::Button>()->onClick.Raise();  // closes before it shows
  engine::LogCapture log;
  // Four seconds, longer than the three-second wait for the close button, so that wait comes due
  // after the popup has been destroyed.
  world->rt().RunFrames(240);
  EXPECT_EQ(root->Find("Rate"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(RateUsStoreLink, TheStoreHostSettingTakesABareHostNameOnly) {
  struct Case {
    const char* host;
    bool taken;
  };
  const Case cases[] = {
      {"store.example.org", true},
      {"store.rubout.example", true},
      {"", false},
      {"evil.example/path?", false},
      {"user@store.example.org", false},
      {"store.example.org:8080", false},
      {"http://x.example", false},
      {"two words", false},
      {"..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    // Starts each row from a known host, so a refused value can be seen to leave the earlier one
    // in place.
    ASSERT_TRUE(RateUsPopup::SetStoreHost("store.example.org"));
    engine::LogCapture log;
    // A value with a scheme, user part, port or path is refused as a whole, not cut down to the
    // host inside it.
    EXPECT_EQ(RateUsPopup::SetStoreHost(c.host), c.taken);
    EXPECT_EQ(RateUsPopup::StoreHost(), c.taken ? std::string(c.host) : "store.example.org");
    // A refusal logs exactly one error, and an accepted host logs none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.taken ? 0 : 1);
    EXPECT_EQ(RateUsPopup::GooglePlayLink(), "https://" + RateUsPopup::StoreHost() +
                                                 "/store/apps/details?id=" + engine::ApplicationIdentifier());
  }
  // The setting is static, and the submit test expects a link with the default host, so the
  // default is put back.
  RateUsPopup::SetStoreHost(RateUsPopup::DefaultStoreHost);
}

}  // namespace
