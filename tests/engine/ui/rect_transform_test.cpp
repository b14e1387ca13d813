/*
 * Checks how anchors, pivot, anchored position and size delta become world corners, and how a
 * canvas scales itself from a reference resolution. The tests call UpdateLayout() directly instead
 * of running frames, because a child's place depends on a parent size that the canvas sets in that
 * pass. Data also flows the other way: a transform moved directly has to show up in the anchored
 * position. In the corner arrays, 0 is the bottom left and 2 the top right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Size is the anchor span times the parent's size plus sizeDelta; the pivot point then sits at
// anchoredPosition from the anchors.
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 bottomLeft, topRight;  // on the 1080 x 2340 screen
};

// GoogleTest finds this overload by argument type and prints the case's name on a failure instead
// of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class RectLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectangleOnTheScreen) {
  const LayoutCase& c = GetParam();
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* go = rt.scene().CreateGameObject("Box", canvas);
  auto* rect = go->AddComponent<engine::RectTransform>();
  // The canvas gets its size here, before the box is set up. The corners are read without another
  // pass, so the setters alone must place the box.
  canvas->GetComponent<engine::Canvas>()->UpdateLayout();
  rect->SetAnchorMin(c.anchorMin);
  rect->SetAnchorMax(c.anchorMax);
  rect->SetPivot(c.pivot);
  rect->SetSizeDelta(c.sizeDelta);
  rect->SetAnchoredPosition(c.anchoredPosition);
  auto corners = rect->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f);
  EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f);
  EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f);
  EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f);
}

// In "stretch" the box spans 1080 x 2340 less 100 each way, so 980 x 2240 centred leaves a margin
// of 50 on every side. In "pivot offset" the pivot is the box's top left corner, put at (540,
// 300), so the 60 x 40 box reaches right to 600 and down to 260.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    testing::Values(
        LayoutCase{"corner", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 50}, {100, 200}, {400, 250}},
        LayoutCase{
            "centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 1120}, {640, 1220}},
        LayoutCase{"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {50, 50}, {1030, 2290}},
        LayoutCase{"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 100}, {970, 2220}, {1070, 2320}},
        LayoutCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 2140}, {1080, 2340}},
        LayoutCase{"pivot offset", {0.5f, 0}, {0.5f, 0}, {0, 1}, {0, 300}, {60, 40}, {540, 260}, {600, 300}}),
    [](const auto& info) {
      // GoogleTest accepts no spaces in generated test names, so "top right" becomes "top_right".
      // The names must also stay unique.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(RectTransformTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* go = rt.scene().CreateGameObject("Emoji", canvas);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({10, 20});
  EXPECT_EQ(go->transform().localPosition(),
            (engine::Vec3{10, 20, 0}));  // centre anchors of a centred parent
  // This goes past the RectTransform, which has to take the move over; otherwise the next layout
  // would put the object back at (10, 20).
  go->transform().SetLocalPosition({-30, 45, 0});
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{-30, 45}));
  // A layout pass keeps the moved position rather than restoring the old one.
  canvas->GetComponent<engine::Canvas>()->UpdateLayout();
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{-30, 45}));
  EXPECT_EQ(go->transform().localPosition().xy(), (Vec2{-30, 45}));
}

TEST(RectTransformTest, ChildrenFollowAParentThatChangesSize) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* panel = rt.scene().CreateGameObject("Panel", canvas);
  auto* panelRect = rubout_test::PlaceBox(panel, {100, 100, 400, 400});
  auto* child = rt.scene().CreateGameObject("Corner", panel);
  auto* childRect = child->AddComponent<engine::RectTransform>();
  // Anchors and pivot all at the top right keep the child's corner on the panel's corner.
  childRect->SetAnchorMin({1, 1});
  childRect->SetAnchorMax({1, 1});
  childRect->SetPivot({1, 1});
  childRect->SetSizeDelta({50, 50});
  childRect->SetAnchoredPosition({0, 0});
  auto* c = canvas->GetComponent<engine::Canvas>();
  c->UpdateLayout();
  EXPECT_NEAR(childRect->GetWorldCorners()[2].x, 500, 1e-3f);
  // The panel's pivot is its bottom left, so it grows to the right only: its edge goes from 100 +
  // 400 = 500 to 100 + 600 = 700.
  panelRect->SetSizeDelta({600, 400});
  c->UpdateLayout();
  EXPECT_NEAR(childRect->GetWorldCorners()[2].x, 700, 1e-3f);
  EXPECT_EQ(childRect->anchoredPosition(), (Vec2{0, 0}));
}

TEST(RectTransformTest, ZeroScaleContainsNothingAndNonFiniteValuesAreIgnored) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* go = rt.scene().CreateGameObject("Box", canvas);
  auto* rect = rubout_test::PlaceBox(go, {0, 0, 100, 100});
  canvas->GetComponent<engine::Canvas>()->UpdateLayout();
  EXPECT_TRUE(rect->ContainsWorldPoint({50, 50}));
  rect->SetAnchoredPosition({NAN, 0});
  // The whole vector is refused, not just its infinite part: a height of 1 would leave (50, 50)
  // outside.
  rect->SetSizeDelta({INFINITY, 1});
  EXPECT_TRUE(rect->ContainsWorldPoint({50, 50}));
  // At zero scale the box shrinks to the very point tested here, and still must not contain it.
  go->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(rect->ContainsWorldPoint({0, 0}));
}

struct ScaleCase {
  Vec2 reference;
  float match;
  float scale;
};

TEST(CanvasTest, ScaleFactorFromTheReferenceResolution) {
  // On the 1080 x 2340 screen a 1080 x 1170 reference has a width ratio of 1 and a height ratio of
  // 2. Match 0 takes the first, 1 the second, and 0.5 their geometric mean, sqrt(2), not 1.5.
  const ScaleCase cases[] = {
      {{1080, 2340}, 0, 1},
      {{540, 1170}, 0, 2},
      {{1080, 1170}, 0, 1},
      {{1080, 1170}, 1, 2},
      {{1080, 1170}, 0.5f, std::sqrt(2.0f)},
  };
  for (const auto& c : cases) {
    engine::Runtime rt;
    auto* go = rubout_test::MakeCanvas(rt, "Canvas");
    auto* canvas = go->GetComponent<engine::Canvas>();
    canvas->SetReferenceResolution(c.reference);
    canvas->SetMatchWidthOrHeight(c.match);
    // Read before the layout pass, so the factor must already follow the two setters.
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    canvas->UpdateLayout();
    // The canvas always covers the logical screen.
    auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, 1080, 1e-2f);
    EXPECT_NEAR(corners[2].y, 2340, 1e-2f);
  }
}

}  // namespace
