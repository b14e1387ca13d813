/*
 * Loads UI templates written as JSON, instantiates them and checks both the values the components
 * start with and what they do over the following frames. A test writes its files into a temporary
 * folder that serves as the content root, loads one by its relative path, and gets loader messages
 * back as strings. Component types must be registered before the first load, and the runtime must
 * exist before anything is instantiated, since its frames drive the layout and animation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_types.h"
#include "tests/support/temp_dir.h"

namespace {

// Parent folders are made first because a file stream does not create them. The stream is a
// temporary, so the file is closed and complete when the function returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class UiTemplateTest : public testing::Test {
 protected:
  // Runs before each test of the fixture, so both registrations have to bear being repeated within
  // one process.
  void SetUp() override {
    engine::RegisterUiTypes();
    engine::RegisterAnimationTypes();
  }
  // A failed load returns null and leaves its reasons in `errors`.
  std::shared_ptr<engine::Template> Load(const std::string& path, std::vector<std::string>& errors) {
    return assets.Load<engine::Template>(engine::AssetRef::FromPath(path), errors);
  }

  // Declared before the asset system, which is built from its path: members are initialised in
  // this order and destroyed in reverse, so the folder outlives its user.
  rubout_test::TempDir dir{"ui-template"};
  engine::AssetSystem assets{{dir.path()}};
  engine::Runtime rt;
};

TEST_F(UiTemplateTest, AWindowTemplateBuildsItsCanvasControlsAndAnimation) {
  WriteFile(dir / "anim/open.json", R"({"wrapMode": "once",
      "curves": [{"property": "canvasGroup.alpha", "keys": [[0, 0], [0.25, 1]]}]})");
  // The window refers to its clip by path from the content root. The slider names its handle by
  // object path and component type, although the handle is its own child and comes later in the
  // text, so the link can be made only once the children exist.
  WriteFile(dir / "ui/window.json", R"({
    "name": "Canvas",
    "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "EventSystem"}],
    "children": [{
      "name": "Window",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": false},
        {"type": "Animation", "clips": ["anim/open.json"], "playAutomatically": false}
      ],
      "children": [
        {"name": "Next", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 160]},
          {"type": "Image", "color": [0, 1, 0, 1]},
          {"type": "Button", "interactable": false}]},
        {"name": "Level", "components": [
          {"type": "RectTransform", "sizeDelta": [600, 120]},
          {"type": "Text", "text": " 12", "fontSize": 64, "alignment": "MiddleCenter", "raycastTarget": false}]},
        {"name": "Slider", "components": [
          {"type": "RectTransform", "sizeDelta": [800, 40]},
          {"type": "Image"},
          {"type": "Slider", "minValue": 1, "maxValue": 50, "wholeNumbers": true, "value": 75,
           "handleRect": "@Window/Slider/Handle:RectTransform"}],
         "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [20, 40]}]}]}
      ]
    }]})");
  std::vector<std::string> errors;
  auto t = Load("ui/window.json", errors);
  // Shows why a load failed, and also fails the test if a load succeeds but leaves messages.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(t);
  engine::GameObject* root = t->Instantiate();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortingOrder(), 3);
  auto* window = root->Find("Window");
  auto* group = window->GetComponent<engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(window->Find("Next")->GetComponent<engine::Button>()->interactable());
  auto* text = window->Find("Level")->GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), " 12");
  EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
  auto* slider = window->Find("Slider")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 50);  // content values are brought into range
  auto* handle = window->Find("Slider/Handle")->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 1);  // placed for the value

  // The window's place comes from its anchored position and anchors once the canvas lays out.
  rt.RunFrame();
  auto corners = window->Find("Next")->GetComponent<engine::RectTransform>()->GetWorldCorners();
  // The window is stretched evenly, so its centre is the screen's, (540, 1170). The button is 400
  // x 160 and centred 300 below that: its left edge is at 540 - 200 = 340 and its bottom at 1170 -
  // 300 - 80 = 790.
  EXPECT_NEAR(corners[0].x, 340, 1e-3f);
  EXPECT_NEAR(corners[0].y, 1170 - 300 - 80, 1e-3f);

  // The listed clip became a state named after its file.
  auto* anim = window->GetComponent<engine::Animation>();
  ASSERT_NE(anim->GetState("open"), nullptr);
  // The clip was told not to play automatically, so nothing moves the alpha before this call.
  anim->Play("open");
  // Fifteen frames have to cover the clip's 0.25 seconds, which means 60 frames a second. With
  // "once" the animation then stops, and the alpha stays at its last key.
  rt.RunFrames(15);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_FALSE(anim->isPlaying());
}

// The canvas lays out every rectangle each frame, woken or not: an inactive part of a template must
// still come up where the template put it.
TEST_F(UiTemplateTest, AnInactivePartKeepsItsPlaceUntilItIsShown) {
  // The item's anchors and pivot are all zero under a menu that fills the canvas, so its anchored
  // position is also its bottom left corner on the screen.
  WriteFile(dir / "menu.json", R"({"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Menu", "active": false,
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Item", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [100, 500]}]}]}]})");
  std::vector<std::string> errors;
  auto t = Load("menu.json", errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(t);
  engine::GameObject* canvas = t->Instantiate();
  auto* item = canvas->Find("Menu/Item")->GetComponent<engine::RectTransform>();
  // These frames lay out the canvas while the menu is inactive. A transform position not yet set
  // must not be taken for a direct move, which would replace the 100 from the template.
  rt.RunFrames(2);
  EXPECT_FLOAT_EQ(item->anchoredPosition().x, 100);
  canvas->Find("Menu")->SetActive(true);
  rt.RunFrame();
  const auto corners = item->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 100, 1e-3f);
  EXPECT_NEAR(corners[0].y, 500, 1e-3f);
}

TEST_F(UiTemplateTest, AnAnimatorTakesItsControllerFromContent) {
  // Both keys hold 2, so the scale expected at the end does not depend on how far the clip has
  // played.
  WriteFile(dir / "anim/won.json", R"({"curves": [{"property": "localScale.x", "keys": [[0, 2], [1, 2]]}]})");
  WriteFile(dir / "anim/door.json", R"({"triggers": ["OnLevelWon"],
      "states": [{"name": "Idle"}, {"name": "Won", "clip": "anim/won.json"}],
      "transitions": [{"from": "Idle", "to": "Won", "trigger": "OnLevelWon"}]})");
  WriteFile(dir / "door.json",
            R"({"name": "Door", "components": [{"type": "Animator", "controller": "anim/door.json"}]})");
  std::vector<std::string> errors;
  auto t = Load("door.json", errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(t);
  auto* door = t->Instantiate();
  auto* animator = door->GetComponent<engine::Animator>();
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Idle");
  // One frame is enough for the trigger to change the state and for the new state's clip to reach
  // the transform.
  animator->SetTrigger("OnLevelWon");
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Won");
  EXPECT_FLOAT_EQ(door->transform().localScale().x, 2);
}

TEST_F(UiTemplateTest, ABadClipNamesTheClipFileAndField) {
  // An unknown property: the name accepted for a group's alpha is "canvasGroup.alpha", as in the
  // window test.
  WriteFile(dir / "anim/bad.json", R"({"curves": [{"property": "alpha", "keys": [[0, 1]]}]})");
  WriteFile(dir / "panel.json",
            R"({"name": "Panel", "components": [{"type": "Animation", "clip": "anim/bad.json"}]})");
  std::vector<std::string> errors;
  // An error in a clip the panel refers to fails the panel's load as a whole.
  EXPECT_FALSE(Load("panel.json", errors));
  // Joined into one string so that the checks do not depend on the number or order of the
  // messages, only on both the clip's field and the panel being named.
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("anim/bad.json: curves[0].property: unknown property 'alpha'"), std::string::npos)
      << all;
  EXPECT_NE(all.find("panel.json"), std::string::npos) << all;
}

}  // namespace
