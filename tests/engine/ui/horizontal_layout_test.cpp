/*
 * Checks how a horizontal layout group places its children in a row, and what rectangle and width
 * a text reports for what it draws. Every test builds its own runtime and canvas, places boxes
 * under it and measures the result without running a frame, so the layout tests call Layout()
 * themselves. Text sizes come from a real font, which is why those checks compare or allow a
 * tolerance instead of fixing pixel counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

// A drawn rectangle in the canvas's (screen) space.
engine::Rect OnScreen(engine::Text* text) {
  // Only the corner goes through the transform; width and height are copied as they are, so the
  // result holds only while nothing above the text scales or rotates it.
  const engine::Rect local = text->drawnRect();
  const engine::Vec3 at = text->transform().TransformPoint({local.x, local.y, 0});
  return {at.x, at.y, local.width, local.height};
}

// The text is centred in its box, so two neighbouring labels can touch only if the group has made
// each box as wide as its text.
engine::Text* Label(engine::Runtime& rt, engine::GameObject* parent, const char* name, const std::string& s) {
  auto* go = rt.scene().CreateGameObject(name, parent);
  rubout_test::PlaceBox(go, {0, 0, 300, 110});
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(76);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetText(s);
  return text;
}

TEST(HorizontalLayoutGroupTest, TwoLabelsReadAsOneCentredLineWhateverTheNumber) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* row = rt.scene().CreateGameObject("Row", canvas);
  rubout_test::PlaceBox(row, {220, 2160, 640, 110});
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  engine::Text* word = Label(rt, row, "Caption", "Level");
  engine::Text* number = Label(rt, row, "Number", " 1");
  const int lineHeight = word->bitmap().height;
  const auto corners = row->GetComponent<engine::RectTransform>()->GetWorldCorners();
  // Corner 0 is the bottom left and corner 2 the top right, so their mean x is the row's centre.
  const float middle = (corners[0].x + corners[2].x) * 0.5f;
  for (const char* shown : {" 1", " 12", " 150"}) {
    SCOPED_TRACE(shown);
    number->SetText(shown);
    // The number's width has just changed, so the row is laid out again before anything is
    // measured.
    layout->Layout();
    const engine::Rect a = OnScreen(word), b = OnScreen(number);
    EXPECT_NEAR((a.xMin() + b.xMax()) * 0.5f, middle, 1.0f);
    EXPECT_NEAR(b.xMin() - a.xMax(), 0.0f, 1.0f) << "no gap but the number's own space";
    EXPECT_EQ(b.height, lineHeight) << "on one line";
  }
}

TEST(HorizontalLayoutGroupTest, SkipsInactiveChildrenKeepsTheWidthOfOthersAndAddsSpacing) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* row = rt.scene().CreateGameObject("Row", canvas);
  rubout_test::PlaceBox(row, {0, 0, 1000, 100});
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetSpacing(10);
  auto* icon = rt.scene().CreateGameObject("Icon", row);
  rubout_test::PlaceBox(icon, {0, 0, 80, 80});
  auto* hidden = rt.scene().CreateGameObject("Hidden", row);
  rubout_test::PlaceBox(hidden, {0, 0, 500, 80});
  // If this child were counted, the line would be 80 + 10 + 500 + 10 + 100 = 700 wide and the icon
  // would start at 150.
  hidden->SetActive(false);
  auto* box = rt.scene().CreateGameObject("Box", row);
  rubout_test::PlaceBox(box, {0, 0, 100, 80});
  layout->Layout();
  // Measured from the row's own left edge: the canvas here is not screen-sized.
  auto left = [&](engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].x -
           row->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].x;
  };
  // 80 + 10 + 100 = 190 wide, centred in 1000.
  EXPECT_FLOAT_EQ(left(icon), 405);
  // 405 + 80 for the icon + 10 spacing = 495.
  EXPECT_FLOAT_EQ(left(box), 495);
  // Placed 80 tall, the box now has the row's height of 100, while its width is left alone.
  EXPECT_FLOAT_EQ(box->GetComponent<engine::RectTransform>()->rect().height, 100);
}

TEST(TextTest, TheDrawnRectangleFollowsTheAlignmentAndRunsBelowWhenTheTextDoesNotFit) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* go = rt.scene().CreateGameObject("Label", canvas);
  rubout_test::PlaceBox(go, {100, 1000, 400, 60});
  auto* text = go->AddComponent<engine::Text>();
  EXPECT_EQ(text->drawnRect().width, 0) << "nothing to draw";
  text->SetAlignment(engine::TextAnchor::UpperRight);
  text->SetText("Hi");
  // The box's own corners: the canvas here is not screen-sized.
  const auto box = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
  engine::Rect r = OnScreen(text);
  EXPECT_NEAR(r.xMax(), box[2].x, 1);
  EXPECT_NEAR(r.yMax(), box[2].y, 1);
  text->SetAlignment(engine::TextAnchor::UpperCenter);
  text->SetText("Drop the sweet, not the bomb, then cut the rope");
  r = OnScreen(text);
  // Width limits the text and height does not: lines wrap within 400, the first stays at the box's
  // top and the rest run past its 60 pixels.
  EXPECT_LE(r.width, 400);
  EXPECT_NEAR(r.yMax(), box[2].y, 1);
  EXPECT_LT(r.yMin(), box[0].y) << "wrapped lines run over the bottom";
  // The preferred width is that of the unwrapped line, so it may exceed the box.
  EXPECT_GT(text->preferredWidth(), 400);
}

}  // namespace

// The one-line width is kept between frames; a new text, size or font measures again.
TEST(TextTest, TheOneLineWidthFollowsTheTextTheSizeAndTheFont) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  engine::Text* text = Label(rt, canvas, "Label", "Level");
  const int level76 = text->preferredWidth();
  EXPECT_GT(level76, 0);
  EXPECT_EQ(text->preferredWidth(), level76);
  text->SetFontSize(38);
  const int level38 = text->preferredWidth();
  // Glyph widths need not halve exactly with the font size, hence the tolerance of 4.
  EXPECT_NEAR(level38, level76 / 2, 4);
  text->SetText("Level 12");
  EXPECT_GT(text->preferredWidth(), level38);
  // Going back to the earlier text must give the earlier width, not the one kept for "Level 12".
  text->SetText("Level");
  EXPECT_EQ(text->preferredWidth(), level38);
  text->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  EXPECT_GT(text->preferredWidth(), level38) << "bold is wider";
}
