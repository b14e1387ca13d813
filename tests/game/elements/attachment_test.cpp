/*
 * Drops small falling bodies onto cut pieces and solid ground and checks when they stick, how they
 * then follow the piece, and how a win zone counts pieces that carry one. Piece and Sticker build
 * the two kinds of body in the fixture's runtime, and contacts come about through the frames run
 * on it. The zone test goes on from there: it moves pieces in and out by hand, runs frames so that
 * the zone can notice, and calls CheckWin itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/attach_to_sliced_object.h"
#include "game/elements/check_sliced_object_with_attach.h"
#include "game/geometry/sliced_object.h"
#include "tests/game/elements/element_scene.h"

namespace {

using namespace element_test;
using engine::RigidbodyType2D;

class AttachmentTest : public testing::Test {
 protected:
  // A cut piece as the slicer leaves it: a "Puzzle" body with the marker, floating here.
  engine::GameObject* Piece(const std::string& name, Vec2 position) {
    auto* go = Body(rt, name, position, 1);
    // Body gives a 0.5 square box; widened to 2 by 0.5, the piece has its top face 0.25 above its
    // centre.
    go->GetComponent<engine::BoxCollider2D>()->SetSize({2, 0.5f});
    go->AddComponent<SlicedObject>();
    return go;
  }
  // A falling body that sticks where it lands.
  AttachToSlicedObject* Sticker(Vec2 position) {
    auto* go = Body(rt, "Sticker", position, 0.1f, "Untagged", true);
    return go->AddComponent<AttachToSlicedObject>();
  }
  static RigidbodyType2D TypeOf(engine::Component* c) {
    return c->GetComponent<engine::Rigidbody2D>()->bodyType();
  }

  engine::Runtime rt;
};

TEST_F(AttachmentTest, SticksToTheFirstCutPieceItTouchesAndFollowsIt) {
  auto* piece = Piece("Piece", {0, 0});
  auto* sticker = Sticker({0, 1});
  rt.RunFrame();
  EXPECT_EQ(TypeOf(sticker), RigidbodyType2D::Dynamic) << "free while touching nothing solid";
  // The sticker's lower face starts at 0.75 and the piece's top is at 0.25, so it has to fall half
  // a unit first; the limit of 120 frames ends the loop if it never sticks.
  for (int i = 0; i < 120 && !sticker->attached(); ++i) rt.RunFrame();
  ASSERT_TRUE(sticker->attached());
  EXPECT_EQ(TypeOf(sticker), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(piece->GetComponent<SlicedObject>()->hasAttachment);
  engine::GameObject* stick = piece->Find("stick");
  ASSERT_NE(stick, nullptr) << "an anchor under the piece";

  MoveTo(piece, {6, -1});
  piece->transform().SetRotation(90);
  rt.RunFrames(2);
  // Its pose is the anchor's, which the piece carries round.
  EXPECT_NEAR(sticker->transform().position().x, stick->transform().position().x, 1e-4f);
  EXPECT_NEAR(sticker->transform().position().y, stick->transform().position().y, 1e-4f);
  EXPECT_NEAR(sticker->transform().rotation(), stick->transform().rotation(), 1e-3f);
  // Stuck on top, the anchor is 0.25 + 0.25 = 0.5 above the piece's centre; a turn of 90 degrees
  // takes (0, 0.5) to (-0.5, 0), and 6 - 0.5 = 5.5.
  EXPECT_NEAR(stick->transform().position().x, 5.5f, 0.05f) << "half a unit beside the turned piece";
  EXPECT_NEAR(stick->transform().position().y, -1, 0.05f);
}

TEST_F(AttachmentTest, RestsOnSolidGroundThatIsNoPieceWithoutSticking) {
  StaticBox(rt, "Ground", {0, 0}, {6, 0.5f}, true);
  auto* sticker = Sticker({0, 1});
  rt.RunFrames(120);
  EXPECT_FALSE(sticker->attached());
  EXPECT_NEAR(sticker->transform().position().y, 0.5f, 0.05f) << "held on the ground's top";
}

TEST_F(AttachmentTest, ZoneCountsOnlyPiecesCarryingAnAttachment) {
  // The zone covers x 17 to 23 and y -2 to 2, far from the pieces near x 0, so nothing is inside
  // until a piece is moved there.
  auto* zone = AddConfigured<CheckSlicedObjectWithAttach>(rt, StaticBox(rt, "Zone", {20, 0}, {6, 4}),
                                                          [](auto& z) { z.rigidbodiesNumToWin = 1; });
  auto* carrier = Piece("Carrier", {0, 0});
  auto* bare = Piece("Bare", {0, -5});
  auto* sticker = Sticker({0, 1});
  for (int i = 0; i < 120 && !sticker->attached(); ++i) rt.RunFrame();
  ASSERT_TRUE(sticker->attached());

  MoveTo(bare, {20, -1});
  rt.RunFrames(2);
  zone->CheckWin(TouchPhase::Moved, false);
  EXPECT_EQ(zone->RigidbodiesInArea(), 0);
  EXPECT_FALSE(zone->IsCompleted());

  MoveTo(carrier, {20, 1});
  rt.RunFrames(2);
  zone->CheckWin(TouchPhase::Moved, false);
  EXPECT_EQ(zone->RigidbodiesInArea(), 1);
  EXPECT_TRUE(zone->IsCompleted());

  // Given an attachment inside the zone: never counted, so leaving takes nothing away.
  bare->GetComponent<SlicedObject>()->hasAttachment = true;
  MoveTo(bare, {-20, 0});
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 1);

  // Destroyed inside, the carrier is no longer counted.
  rt.Destroy(carrier);
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 0);
}

}  // namespace
