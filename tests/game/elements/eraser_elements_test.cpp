/*
 * Checks that a rope and a block area react to the path of the scene's eraser, not just to single
 * touch points. Each step moves the eraser and then lets the element read it through Erase. The
 * flag given to Move matters to the rope, which is cut only when it is true, while the block area
 * reacts with it false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/block_area.h"
#include "game/elements/block_item.h"
#include "game/elements/erasable_rope.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::Vec2;

// Ropes and block areas read the stroke of the game's own eraser.
class EraserElementsTest : public rubout_test::ErasingScene {
 protected:
  ErasableRope* MakeRope(int links) {
    // Lives until the function returns, so the links, their joints and the rope component are all
    // in place before the hold is released.
    engine::Runtime::AwakeSuspension hold(runtime);
    auto* rope = runtime.scene().CreateGameObject("Rope", level);
    engine::Rigidbody2D* previous = nullptr;
    for (int i = 0; i < links; ++i) {
      auto* link = runtime.scene().CreateGameObject("Link" + std::to_string(i), rope);
      link->transform().SetPosition({static_cast<float>(i), 5, 0});
      // Filled in link order, so renderers[2] belongs to the link at x = 2.
      renderers.push_back(link->AddComponent<engine::SpriteRenderer>());
      auto* body = link->AddComponent<engine::Rigidbody2D>();
      // Small next to the one-unit spacing, so a stroke to {2, 5} meets link 2 and misses links 1
      // and 3.
      link->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
      auto* hinge = link->AddComponent<engine::HingeJoint2D>();
      if (previous) hinge->SetConnectedBody(previous);
      previous = body;
    }
    return rope->AddComponent<ErasableRope>();
  }
  std::vector<engine::SpriteRenderer*> renderers;
};

TEST_F(EraserElementsTest, EraserCutsRopeLinksOnPhysicsLevelsOnly) {
  ErasableRope* rope = MakeRope(5);
  rope->Init();
  ErasingDrawingController& e = Eraser();
  for (Vec2 p : {Vec2{1.5f, 3}, Vec2{2, 5}}) {
    e.Move(p, false);
    rope->Erase(e, TouchPhase::Moved, false);
  }
  EXPECT_FALSE(rope->WasInteracted()) << "the stroke's bounds do not follow the finger off physics levels";
  e.EndMove();

  for (Vec2 p : {Vec2{1.5f, 3}, Vec2{2, 5}}) {
    e.Move(p, true);
    rope->Erase(e, TouchPhase::Moved, false);
  }
  EXPECT_TRUE(rope->WasInteracted());
  EXPECT_FALSE(renderers[2]->enabled());
  EXPECT_TRUE(renderers[1]->enabled());
  EXPECT_TRUE(renderers[3]->enabled());
  rope->CheckWin(TouchPhase::Ended, false);
  EXPECT_TRUE(rope->IsCompleted());
}

TEST_F(EraserElementsTest, EraserStrokeThroughABlockBoxBlocksIt) {
  auto* host = runtime.scene().CreateGameObject("Blocks", level);
  auto* area = host->AddComponent<BlockArea>();
  auto* item = runtime.scene().CreateGameObject("Box", host);
  item->transform().SetPosition({3, -2, 0});
  item->AddComponent<BlockItem>();
  // Called after the child is added, since Init is what collects the blocks.
  area->Init();
  ErasingDrawingController& e = Eraser();
  // Both points stop short of the box at x = 3, so the block must not trigger before the next
  // move.
  for (Vec2 p : {Vec2{0, -2}, Vec2{1.5f, -2}}) {
    e.Move(p, false);
    area->Erase(e, TouchPhase::Moved, false);
  }
  EXPECT_FALSE(area->WasBlockActivated());
  e.Move({3, -2}, false);
  area->Erase(e, TouchPhase::Moved, false);
  EXPECT_TRUE(area->WasBlockActivated());
  area->ResetAttempt();
  e.EndMove();
  EXPECT_FALSE(area->WasBlockActivated());
}

}  // namespace
