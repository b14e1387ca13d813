/*
 * Drives the shipped win effect through the level hub's events in order (start, win, second win,
 * reset) and checks its mark and confetti after each.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/game/ui/ui_world.h"

namespace {

using WinEffectTest = rubout_test::GlTest;

TEST_F(WinEffectTest, AWinRestartsTheCheckMarkAndBurstsConfettiAndTheResetTakesTheMarkAway) {
  rubout_test::UiWorld world;
  auto tmpl = world.Load("ui/win_effect.json");
  ASSERT_TRUE(tmpl);
  engine::GameObject* effect = world.container.InstantiateTemplate(*tmpl);
  ASSERT_TRUE(effect);
  engine::GameObject* check = effect->Find("Check");
  auto* confetti = effect->Find("Confetti")->GetComponent<engine::ParticleSystem>();
  world.rt().RunFrames(2);
  // The first level start comes without a reset: the mark keeps its template state.
  world.hub().OnLevelStarted.Raise();
  EXPECT_FALSE(check->activeSelf());
  EXPECT_FALSE(confetti->isPlaying());

  world.hub().LevelWon();
  // No frame runs between the win and these checks, so the effect must respond inside the call
  // itself.
  EXPECT_TRUE(check->activeSelf());
  EXPECT_TRUE(confetti->isPlaying());
  world.rt().RunFrames(12);
  auto* animator = check->GetComponent<engine::Animator>();
  EXPECT_EQ(animator->currentState(), "Pop");
  const float later = animator->currentStateNormalizedTime();
  // Guards the restart check below: with `later` above 0.3, its half stays above 0.15, which
  // leaves room for the one frame played after the restart.
  EXPECT_GT(later, 0.3f);

  // Another win starts the mark's animation again.
  world.hub().LevelWon();
  world.rt().RunFrame();
  // Without a restart the time would have carried on from `later` instead of dropping below half
  // of it.
  EXPECT_LT(animator->currentStateNormalizedTime(), later / 2);

  world.hub().OnResetDataBetweenLevels.Raise();
  EXPECT_FALSE(check->activeSelf());
}

}  // namespace
