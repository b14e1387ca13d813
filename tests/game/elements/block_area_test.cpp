/*
 * Draws strokes across boxes that block erasing and checks when the area reports a block, for how
 * long, and what that does to the rest of a level. The fixture builds an area with its items, and
 * a level driver feeds it the stroke through Hold and Lift; two tests call Erase directly to
 * choose the phase or the order in which objects are made. The items are in place before Init, and
 * a block lasts from the moving stroke that meets a box until Lift.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/runtime.h"
#include "game/elements/block_area.h"
#include "game/elements/block_item.h"
#include "game/elements/erasable_rope.h"
#include "tests/game/elements/element_scene.h"
#include "tests/game/elements/stroke_scene.h"

namespace {

using namespace stroke_test;

class BlockAreaTest : public testing::Test {
 protected:
  // Makes an area with a single item. It is not yet part of a level: the caller adds it to the
  // driver, or calls Init on the area itself.
  BlockArea* MakeArea(Vec3 position, Vec3 scale, float rotation = 0) {
    auto* host = rt.scene().CreateGameObject("Blocks");
    auto* area = host->AddComponent<BlockArea>();
    AddItem(host, position, scale, rotation);
    return area;
  }
  BlockItem* AddItem(engine::GameObject* host, Vec3 position, Vec3 scale, float rotation = 0) {
    auto* item = rt.scene().CreateGameObject("Item" + std::to_string(host->childCount()), host);
    item->transform().SetPosition(position);
    item->transform().SetLocalScale(scale);
    item->transform().SetRotation(rotation);
    return item->AddComponent<BlockItem>();
  }

  // Declared first because stroke and level are built from it; members are destroyed in reverse
  // order, so both are gone before the runtime.
  engine::Runtime rt;
  TestStroke stroke{rt};
  LevelDriver level{rt, stroke};
};

struct BoxCase {
  const char* name;
  Vec2 stroke;
  bool blocks;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BlockBoxTest : public BlockAreaTest, public testing::WithParamInterface<BoxCase> {};

// An item scaled (2, 1, 1) at (3, 4), turned 45 degrees: its box is x 2..4, y 3.5..4.5 all the same.
TEST_P(BlockBoxTest, BoxIsTheItemsPositionAndOwnScaleUnrotated) {
  const BoxCase& c = GetParam();
  BlockArea* area = MakeArea({3, 4, 0}, {2, 1, 1}, 45);
  level.Add(area);
  level.Init();
  const engine::Bounds box = area->blocks().at(0)->Bound();
  EXPECT_EQ(box.min(), (Vec3{2, 3.5f, -0.5f}));
  EXPECT_EQ(box.max(), (Vec3{4, 4.5f, 0.5f}));
  level.Hold(c.stroke, {0.05f, 0.05f});
  EXPECT_EQ(area->WasBlockActivated(), c.blocks);
}

// The last two cases tell an upright box from a turned one. (3.9, 3.6) lies 0.92 off the long axis
// of a box turned by 45 degrees, outside its half height of 0.5, yet inside the upright box.
// (3.64, 4.64) lies 0.91 along that axis, within the half length of 1, yet above the upright top
// at 4.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockBoxTest,
    testing::Values(BoxCase{"Centre", {3, 4}, true}, BoxCase{"NearLeftEdge", {2.0f, 4}, true},
                    BoxCase{"PastLeftEdge", {1.9f, 4}, false}, BoxCase{"NearTopEdge", {3, 4.5f}, true},
                    BoxCase{"PastTopEdge", {3, 4.6f}, false}, BoxCase{"UnrotatedCorner", {3.9f, 3.6f}, true},
                    BoxCase{"OnlyATurnedBoxWouldHaveIt", {3.64f, 4.64f}, false}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(BlockAreaTest, ParentScaleDoesNotEnlargeTheBox) {
  auto* host = rt.scene().CreateGameObject("Blocks");
  host->transform().SetLocalScale({4, 4, 1});
  auto* area = host->AddComponent<BlockArea>();
  auto* item = rt.scene().CreateGameObject("Item", host);
  item->transform().SetPosition({0, 0, 0});
  item->transform().SetLocalScale({1, 1, 1});
  item->AddComponent<BlockItem>();
  level.Add(area);
  level.Init();
  // With its own scale of 1 the box ends at x 0.5; stretched by the parent's 4 it would reach 2
  // and take in 1.5.
  level.Hold({1.5f, 0}, {0.05f, 0.05f});
  EXPECT_FALSE(area->WasBlockActivated());
  level.Hold({0.4f, 0}, {0.05f, 0.05f});
  EXPECT_TRUE(area->WasBlockActivated());
}

TEST_F(BlockAreaTest, BlockLastsTheStrokeAndLiftsAtFingerUp) {
  BlockArea* area = MakeArea({0, 0, 0}, {1, 1, 1});
  level.Add(area);
  level.Init();
  level.Hold({-3, 0});
  EXPECT_FALSE(area->WasBlockActivated());
  level.Hold({0, 0});
  EXPECT_TRUE(area->WasBlockActivated()) << "set in the frame the stroke passes through";
  level.Hold({3, 0});
  EXPECT_TRUE(area->WasBlockActivated()) << "still blocked after leaving the box";
  level.Lift();
  EXPECT_FALSE(area->WasBlockActivated());
  level.Hold({3, 0});
  EXPECT_FALSE(area->WasBlockActivated()) << "the next stroke starts unblocked";
  EXPECT_FALSE(area->WasInteracted());
}

TEST_F(BlockAreaTest, OnlyAMovingStrokeCounts) {
  BlockArea* area = MakeArea({0, 0, 0}, {1, 1, 1});
  area->Init();
  stroke.Place({0, 0}, {0.1f, 0.1f});
  for (TouchPhase phase :
       {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled}) {
    area->Erase(stroke, phase, false);
    EXPECT_FALSE(area->WasBlockActivated()) << static_cast<int>(phase);
  }
  // The same place as in the loop, so the phase alone makes the difference.
  area->Erase(stroke, TouchPhase::Moved, false);
  EXPECT_TRUE(area->WasBlockActivated());
}

// A plain TEST, since the fixture would have made its stroke before the rock could be added.
TEST(BlockAreaSceneryTest, ScenerySharingTheBoxDoesNotHideTheStroke) {
  engine::Runtime rt;
  // Made before the stroke, so a query answering with one collider would name the rock.
  element_test::StaticBox(rt, "Rock", {0, 0}, {2, 2}, true);
  TestStroke stroke(rt);
  auto* host = rt.scene().CreateGameObject("Blocks");
  auto* area = host->AddComponent<BlockArea>();
  rt.scene().CreateGameObject("Item", host)->AddComponent<BlockItem>();
  area->Init();
  stroke.Place({0.3f, 0.3f}, {0.1f, 0.1f});
  area->Erase(stroke, TouchPhase::Moved, false);
  EXPECT_TRUE(area->WasBlockActivated());
}

TEST_F(BlockAreaTest, WithoutItemsOrWithItemsSwitchedOffItNeverBlocks) {
  auto* host = rt.scene().CreateGameObject("Blocks");
  auto* area = host->AddComponent<BlockArea>();
  AddItem(host, {0, 0, 0}, {1, 1, 1})->gameObject()->SetActive(false);
  level.Add(area);
  level.Init();
  EXPECT_TRUE(area->blocks().empty());
  level.Hold({0, 0});
  EXPECT_FALSE(area->WasBlockActivated());
}

TEST_F(BlockAreaTest, SecondItemBlocksAndDestroyedItemsAreSkipped) {
  auto* host = rt.scene().CreateGameObject("Blocks");
  auto* area = host->AddComponent<BlockArea>();
  BlockItem* first = AddItem(host, {-5, 0, 0}, {1, 1, 1});
  AddItem(host, {5, 0, 0}, {1, 1, 1});
  level.Add(area);
  level.Init();
  // Destroyed after Init, so the area has to get past an item that is gone to reach the one at x
  // 5.
  engine::DestroyImmediate(first->gameObject());
  level.Hold({5, 0});
  EXPECT_TRUE(area->WasBlockActivated());
}

// Touching only a block area does not make the level look at its winnables; and a stroke blocked
// earlier in the pass is blocked for the erasables after it.
TEST_F(BlockAreaTest, BlockAloneNeverOpensTheWinChecks) {
  BlockArea* area = MakeArea({0, 0, 0}, {1, 1, 1});
  auto* ropeHost = rt.scene().CreateGameObject("Rope");
  auto* rope = ropeHost->AddComponent<ErasableRope>();
  // The area goes in ahead of the rope, so that the block is already set when the rope's turn
  // comes in the same pass.
  level.Add(area);
  level.Add(rope);
  level.Init();
  level.Hold({0, 0});
  EXPECT_EQ(level.blockedChecks(), 1);
  level.Lift();
  EXPECT_FALSE(level.won()) << "the rope, not interacted, is not complete";
}

}  // namespace
