/*
 * Drives the engine's static input state by hand, one simulated frame at a time, and checks what
 * touch index 0 reports for it and that other indexes report a zero record; the state is reset
 * around each test so that nothing leaks into the next.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/flow/touch_utility.h"

namespace {

class TouchUtilityTest : public testing::Test {
 protected:
  void SetUp() override { engine::Input::Reset(); }
  void TearDown() override { engine::Input::Reset(); }
};

TEST_F(TouchUtilityTest, PhasesFollowThePrimaryPointerFrameByFrame) {
  struct Step {
    const char* what;
    void (*act)();
    TouchPhase phase;
    engine::Vec2 position;
  };
  const Step steps[] = {
      {"idle", [] {}, TouchPhase::Began, {0, 0}},
      {"down", [] { engine::Input::Press({100, 200}); }, TouchPhase::Began, {100, 200}},
      {"held, not moved", [] {}, TouchPhase::Moved, {100, 200}},
      {"held and moved", [] { engine::Input::Move({150, 260}); }, TouchPhase::Moved, {150, 260}},
      {"released", [] { engine::Input::Release({160, 270}); }, TouchPhase::Ended, {160, 270}},
      {"idle again", [] {}, TouchPhase::Began, {0, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The frame is opened before the action, so the press, move or release belongs to the frame
    // being read.
    engine::Input::BeginFrame();
    s.act();
    Touch t = TouchUtility::GetTouch(0);
    EXPECT_EQ(t.phase, s.phase);
    EXPECT_EQ(t.position, s.position);
    EXPECT_EQ(t.fingerId, 0);
  }
}

TEST_F(TouchUtilityTest, AnyOtherIndexIsTheZeroRecord) {
  engine::Input::BeginFrame();
  engine::Input::Press({10, 10});
  for (int index : {1, -1, 5}) {
    Touch t = TouchUtility::GetTouch(index);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Only the position tells a zero record from the real touch, whose phase is Began here as
    // well.
    EXPECT_EQ(t.position, engine::Vec2(0, 0));
  }
}

}  // namespace
