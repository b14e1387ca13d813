/*
 * Checks that a constrained object follows its source's position and rotation, and stays where it
 * is when the constraint is off or the source is destroyed. Each test starts from a link at (1, 1)
 * and a decoration one unit to its right, and moves take effect when a frame is run.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/parent_constraint.h"

namespace {

using engine::ConstraintSource;
using engine::ParentConstraint;
using engine::Vec3;

class ParentConstraintTest : public testing::Test {
 protected:
  void SetUp() override {
    link = rt.scene().CreateGameObject("Link");
    link->transform().SetPosition({1, 1, 0});
    decoration = rt.scene().CreateGameObject("Decoration");
    decoration->transform().SetPosition({2, 1, 0});
    constraint = decoration->AddComponent<ParentConstraint>();
    constraint->AddSource({link, 1});
    // Has to come after both poses are set and the source is added, since the offset is taken from
    // them: (2, 1) - (1, 1) = (1, 0).
    constraint->SetOffsetsFromCurrentPose();
  }
  engine::Runtime rt;
  engine::GameObject* link = nullptr;
  engine::GameObject* decoration = nullptr;
  ParentConstraint* constraint = nullptr;
};

TEST_F(ParentConstraintTest, FollowsTheSourcesPositionAndRotationWithItsOffset) {
  rt.RunFrame();
  EXPECT_NEAR(decoration->transform().position().x, 2, 1e-5f) << "activation moves nothing";
  link->transform().SetPosition({5, 5, 0});
  link->transform().SetRotation(90);
  rt.RunFrame();
  // One unit to the source's right, turned with it: now one unit above.
  EXPECT_NEAR(decoration->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(decoration->transform().position().y, 6, 1e-4f);
  EXPECT_NEAR(decoration->transform().rotation(), 90, 1e-4f);
  EXPECT_EQ(constraint->GetSource(0).sourceTransform(), &link->transform());
  EXPECT_EQ(constraint->sourceCount(), 1);
}

TEST_F(ParentConstraintTest, StaysPutWhenOffOrWhenTheSourceIsGone) {
  constraint->SetConstraintActive(false);
  link->transform().SetPosition({5, 5, 0});
  rt.RunFrame();
  EXPECT_EQ(decoration->transform().position(), Vec3(2, 1, 0));
  // The two switches are tested apart: the constraint is active again here, but the component
  // itself is disabled.
  constraint->SetConstraintActive(true);
  constraint->SetEnabled(false);
  rt.RunFrame();
  EXPECT_EQ(decoration->transform().position(), Vec3(2, 1, 0));
  constraint->SetEnabled(true);
  // Destroyed before the next frame, so the enabled constraint never gets to follow the link to
  // (5, 5).
  engine::DestroyImmediate(link);
  rt.RunFrame();
  EXPECT_EQ(constraint->GetSource(0).sourceTransform(), nullptr);
  EXPECT_EQ(decoration->transform().position(), Vec3(2, 1, 0));
}

}  // namespace
