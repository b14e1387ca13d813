/*
 * Loads a UI asset from JSON, binds it into a child container and checks what building that
 * container creates: the event system, the canvases and the elements placed under them. SetUp()
 * writes the templates, LoadUi() writes and loads the asset that names them, and BindUI() followed
 * by Build() turns it into scene objects. Events raised on the hub then show whether the new
 * elements were connected. One test uses a hub alone, without an asset.
 */
#include "game/ui/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/ui/base_window.h"
#include "game/ui/block_ui.h"
#include "tests/game/ui/ui_world.h"

namespace {

class UiCompositionTest : public testing::Test {
 protected:
  void SetUp() override {
    world.WriteFile("ui/event_system.json",
                    R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]})");
    world.WriteFile(
        "ui/main_canvas.json",
        R"({"name": "MainCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
    world.WriteFile("ui/overlay_canvas.json", R"({"name": "OverlayCanvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 10}]})");
    world.WriteFile("ui/block_canvas.json", R"({"name": "BlockCanvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5}],
        "children": [{"name": "Block", "components": [{"type": "RectTransform"}, {"type": "BlockUI"}]}]})");
    world.WriteFile("ui/level.json", R"({"name": "Level", "components": [
        {"type": "RectTransform"}, {"type": "Text"}, {"type": "LevelNumText", "_levelNumText": "@:Text"}]})");
    world.WriteFile("ui/message.json", R"({"name": "Message", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "DefaultWindow"}]})");
  }

  // Rewrites the same file on each call. Load errors become test failures here but do not stop the
  // test, so callers still have to assert that the result is not null.
  std::shared_ptr<UI> LoadUi(const std::string& text) {
    world.WriteFile("ui/ui.json", text);
    std::vector<std::string> errors;
    auto ui = world.assets.Load<UI>(engine::AssetRef::FromPath("ui/ui.json"), errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return ui;
  }

  rubout_test::UiWorld world;
};

TEST_F(UiCompositionTest, TheAssetBuildsTheEventSystemCanvasesAndInjectedElementsInOrder) {
  auto ui = LoadUi(R"({"type": "UI",
      "MainCanvas": "ui/main_canvas.json", "BlockCanvas": "ui/block_canvas.json",
      "OverlayCanvas": "ui/overlay_canvas.json", "EventSystem": "ui/event_system.json",
      "uiElements": ["ui/level.json", "ui/level.json"], "overlayUIElements": ["ui/message.json"]})");
  ASSERT_TRUE(ui);
  engine::LogCapture log;
  // The world may already have roots of its own; only those added from this index on come from the
  // build.
  const size_t rootsBefore = world.rt().scene().roots().size();
  engine::di::Container scene(&world.container);
  BindUI(scene, ui);
  scene.Build();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  std::vector<std::string> roots;
  for (size_t i = rootsBefore; i < world.rt().scene().roots().size(); ++i)
    roots.push_back(world.rt().scene().roots()[i]->name());
  // The order is that of creation, not of the asset's fields, where EventSystem comes last and
  // BlockCanvas precedes OverlayCanvas.
  EXPECT_EQ(roots, (std::vector<std::string>{"EventSystem", "MainCanvas", "OverlayCanvas", "BlockCanvas"}));
  ASSERT_TRUE(ui->mainCanvas());
  ASSERT_EQ(ui->mainCanvas()->childCount(), 2);
  ASSERT_EQ(ui->overlayCanvas()->childCount(), 1);
  EXPECT_EQ(ui->overlayCanvas()->GetChild(0)->name(), "Message");
  // Elements of both lists are counted together: two labels under the main canvas and one message
  // under the overlay.
  EXPECT_EQ(ui->elements().size(), 3u);
  EXPECT_NE(ui->eventSystem()->GetComponent<engine::EventSystem>(), nullptr);

  // Injected before they woke: the block window and both copies of the label follow the hub.
  world.ad.progress.SetLevelShowNumber(7);
  world.hub().OnLevelStarted.Raise();
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ui->mainCanvas()->GetChild(i)->GetComponent<engine::Text>()->text(), " 7");
  world.hub().OnResetDataBetweenLevels.Raise();
  EXPECT_EQ(ui->blockCanvas()->Find("Block")->GetComponent<BlockUI>()->isShownNow, true);
}

TEST_F(UiCompositionTest, MissingTemplatesAreNamedAndTheRestIsBuilt) {
  auto ui = LoadUi(R"({"type": "UI", "MainCanvas": "ui/main_canvas.json", "uiElements": ["ui/level.json"],
      "overlayUIElements": ["ui/message.json"]})");
  ASSERT_TRUE(ui);
  engine::LogCapture log;
  engine::di::Container scene(&world.container);
  BindUI(scene, ui);
  scene.Build();
  EXPECT_TRUE(log.Contains("'OverlayCanvas' has no template", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("'EventSystem' has no template", engine::LogLevel::Error));
  ASSERT_TRUE(ui->mainCanvas());
  EXPECT_EQ(ui->mainCanvas()->childCount(), 1);
  // Only the label is built. The message is listed in the asset too, but its overlay canvas has no
  // template, so it has no parent to go under.
  EXPECT_EQ(ui->elements().size(), 1u);
}

TEST_F(UiCompositionTest, AnUnknownFieldOfTheAssetIsALoadErrorNamingIt) {
  world.WriteFile("ui/bad.json", R"({"type": "UI", "MainCanvas": "ui/main_canvas.json", "uiElement": []})");
  std::vector<std::string> errors;
  EXPECT_FALSE(world.assets.Load<UI>(engine::AssetRef::FromPath("ui/bad.json"), errors));
  // The messages are joined so that the file and the field may be named in one error or in
  // separate ones.
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("ui/bad.json"), std::string::npos) << all;
  EXPECT_NE(all.find("uiElement"), std::string::npos) << all;
}

TEST_F(UiCompositionTest, TheHubRaisesOnlyToSubscribers) {
  Ombrel::UIService hub(true);
  EXPECT_TRUE(hub.IsDebug);
  // Raising with no subscriber must do no harm, and nothing is kept for later: after subscribing,
  // the count is 1 and the position is 3, 4, with no trace of 1, 2.
  hub.OpenSettings();
  hub.UpdateFailImagePos({1, 2});
  int settings = 0;
  engine::Vec2 got;
  hub.OnSettingsWindowCalled.Subscribe([&] { ++settings; });
  hub.OnFailImagePosUpdated.Subscribe([&](engine::Vec2 p) { got = p; });
  hub.OpenSettings();
  hub.UpdateFailImagePos({3, 4});
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(got, (engine::Vec2{3, 4}));
}

}  // namespace
