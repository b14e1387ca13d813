/*
 * Puts bodies into fail zones, lets them hit a sensor or slow down, and runs a timer, then checks
 * in which frame the level counts as failed. Components are set up through a lambda given to
 * AddConfigured, and time is simulated by running frames on a local runtime. Waits are checked
 * from both sides: a few frames before the limit nothing may have failed, a few frames after it
 * the failure must be there. The small offsets leave room for the frame in which a wait starts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/fail.h"
#include "game/elements/speed_fail.h"
#include "game/elements/time_fail.h"
#include "tests/game/elements/element_scene.h"

namespace {

using namespace element_test;

// The two tag flags add up: with both set, either "Puzzle" or "FailPuzzle" is accepted, and with
// neither any tag is.
struct TagCase {
  const char* name;
  bool puzzleTagOnly;
  bool failTagOnly;
  const char* tag;
  // The mass has to be above this, not equal to it: with 2, a mass of 2 passes unharmed and 2.1
  // fails. With 0 even 0.0001 counts.
  float threshold;
  float mass;
  bool fails;
};

// Lets GoogleTest print the case name instead of the raw bytes of the struct.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class FailTagsTest : public testing::TestWithParam<TagCase> {
 protected:
  engine::Runtime rt;
};

TEST_P(FailTagsTest, HeavyBodyWithAnAcceptedTagFailsTheZone) {
  const TagCase& c = GetParam();
  auto* zone = AddConfigured<Fail>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [&](Fail& f) {
    f.checkPuzzleTagOnly = c.puzzleTagOnly;
    f.checkFailTagOnly = c.failTagOnly;
    f._overridenMassThreshold = c.threshold;
  });
  // Without a notifier the zone watches its own collider.
  EXPECT_EQ(zone->failCheckMode(), Fail::FailCheckMode::ownTriggerArea);
  Body(rt, "Box", {0, 0}, c.mass, c.tag);
  rt.RunFrames(3);
  EXPECT_EQ(zone->IsFailed(), c.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, FailTagsTest,
    testing::Values(TagCase{"AnyTagAnyBody", false, false, "Untagged", 0, 1, true},
                    TagCase{"AnyTagTinyBodyCounts", false, false, "Untagged", 0, 0.0001f, true},
                    TagCase{"MassAtThreshold", false, false, "Puzzle", 2, 2, false},
                    TagCase{"MassAboveThreshold", false, false, "Puzzle", 2, 2.1f, true},
                    TagCase{"PuzzleOnlyPuzzle", true, false, "Puzzle", 0, 1, true},
                    TagCase{"PuzzleOnlyFailPuzzle", true, false, "FailPuzzle", 0, 1, false},
                    TagCase{"FailOnlyPuzzle", false, true, "Puzzle", 0, 1, false},
                    TagCase{"FailOnlyFailPuzzle", false, true, "FailPuzzle", 0, 1, true},
                    TagCase{"BothPuzzle", true, true, "Puzzle", 0, 1, true},
                    TagCase{"BothFailPuzzle", true, true, "FailPuzzle", 0, 1, true},
                    TagCase{"BothUntagged", true, true, "Untagged", 0, 1, false}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

class FailTest : public testing::Test {
 protected:
  engine::Runtime rt;
};

TEST_F(FailTest, StaticColliderWithoutABodyNeverCounts) {
  auto* zone = AddConfigured<Fail>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [](Fail&) {});
  // Lies in the middle of the zone, so its place is not the reason it is ignored: it has a
  // collider but no rigidbody.
  StaticBox(rt, "Rock", {0, 0}, {1, 1}, true);
  rt.RunFrames(3);
  EXPECT_FALSE(zone->IsFailed());
}

// Leaving the zone does not stop the wait. The box is in for 0.5 s, out for 0.25 s and back for
// 0.25 s, and only its place when the second is over decides.
TEST_F(FailTest, HoldLooksOnlyAtTheLastCheck) {
  auto* zone = AddConfigured<Fail>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}),
                                   [](Fail& f) { f._holdTimeForLosing = 1; });
  auto* box = Body(rt, "Box", {0, 0}, 1);
  rt.RunFrames(2);  // the wait starts
  rt.RunFrames(Frames(0.5));
  MoveTo(box, {20, 0});
  rt.RunFrames(Frames(0.25));
  EXPECT_FALSE(zone->LosingState());
  MoveTo(box, {0, 0});
  // Stops just short of the full second counted from the first entry; the four frames further down
  // cross it.
  rt.RunFrames(Frames(0.25) - 3);
  EXPECT_FALSE(zone->IsFailed());
  rt.RunFrames(4);
  EXPECT_TRUE(zone->IsFailed()) << "back in the zone when the wait ended";
}

TEST_F(FailTest, HoldEndingOutsideLetsTheNextEntryStartANewWait) {
  auto* zone = AddConfigured<Fail>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}),
                                   [](Fail& f) { f._holdTimeForLosing = 1; });
  auto* box = Body(rt, "Box", {0, 0}, 1);
  rt.RunFrames(2);
  MoveTo(box, {20, 0});
  // Long enough for the first wait to run out with the box outside, so the next entry has to begin
  // a full second of its own.
  rt.RunFrames(Frames(2));
  EXPECT_FALSE(zone->IsFailed());
  MoveTo(box, {0, 0});
  rt.RunFrames(Frames(1) - 2);
  EXPECT_FALSE(zone->IsFailed());
  rt.RunFrames(4);
  EXPECT_TRUE(zone->IsFailed());
}

TEST_F(FailTest, NotifierModeKeepsTheLastReportThroughItsHold) {
  auto* ground = StaticBox(rt, "Ground", {0, -3}, {8, 1}, true);
  auto* sensor = ground->AddComponent<CollisionNotifier>();
  auto* failHost = rt.scene().CreateGameObject("FailZone");
  auto* zone = AddConfigured<Fail>(rt, failHost, [&](Fail& f) {
    f._collisionNotifier = sensor;
    f._holdTimeForLosing = 1;
    f.checkPuzzleTagOnly = true;
  });
  EXPECT_EQ(zone->failCheckMode(), Fail::FailCheckMode::notifier);

  int hits = 0;
  // Counts the same reports the zone listens to, so the loops below can stop in the frame of a
  // hit.
  sensor->OnColliderEnter.Subscribe([&](engine::Collider2D*) { ++hits; });
  Body(rt, "Piece", {-2, -1.5f}, 1, "Puzzle", true);
  while (hits == 0 && rt.frameCount() < 200) rt.RunFrame();
  // The loop also ends at a frame limit, so this tells a real hit from a timeout. The limit is on
  // the runtime's total frame count, which is why the last loop uses 400 and not 200.
  ASSERT_EQ(hits, 1);
  EXPECT_TRUE(zone->LosingState());
  // A report that does not qualify replaces the state before the wait ends.
  Body(rt, "Stone", {2, -2.2f}, 1, "Untagged", true);
  while (hits == 1 && rt.frameCount() < 200) rt.RunFrame();
  ASSERT_EQ(hits, 2);
  EXPECT_FALSE(zone->LosingState());
  // More than what is left of the one-second wait, so the first report's wait has ended by now.
  rt.RunFrames(Frames(1.5));
  EXPECT_FALSE(zone->IsFailed());

  // The same again without the second report: the zone fails a second after the hit.
  auto* other = rt.scene().CreateGameObject("FailZone2");
  // Has no tag filter and is created after the first two hits, so only the late one can start its
  // wait.
  auto* second = AddConfigured<Fail>(rt, other, [&](Fail& f) {
    f._collisionNotifier = sensor;
    f._holdTimeForLosing = 1;
  });
  Body(rt, "Late", {0, -1.5f}, 1, "Puzzle", true);
  while (hits == 2 && rt.frameCount() < 400) rt.RunFrame();
  ASSERT_EQ(hits, 3);
  rt.RunFrames(Frames(1) - 3);
  EXPECT_FALSE(second->IsFailed());
  rt.RunFrames(4);
  EXPECT_TRUE(second->IsFailed());
  EXPECT_TRUE(zone->IsFailed())
      << "the first zone heard the late hit too, and its earlier wait had ended clear";
}

TEST_F(FailTest, ZoneWithoutAColliderSaysSoAndNeverFails) {
  // Created before the zone, so that an error logged while the zone is being set up is captured
  // too.
  engine::LogCapture log;
  auto* zone = AddConfigured<Fail>(rt, rt.scene().CreateGameObject("Pit"), [](Fail&) {});
  Body(rt, "Box", {0, 0}, 1);
  rt.RunFrames(3);
  EXPECT_TRUE(log.Contains("Fail on 'Pit': needs a collider on its own object", engine::LogLevel::Error));
  EXPECT_FALSE(zone->IsFailed());
}

TEST_F(FailTest, AfterTheLevelFinishedNothingCounts) {
  auto* zone =
      AddConfigured<Fail>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [](Fail& f) { f._fatalFail = true; });
  // Switched off before the body appears, so the zone must not even enter the losing state.
  zone->SetFailAvailable(false);
  Body(rt, "Box", {0, 0}, 1);
  rt.RunFrames(3);
  EXPECT_FALSE(zone->LosingState());
  EXPECT_FALSE(zone->IsFailed());
  // Tells what kind of fail the zone is set to cause, not that it has failed, so it is true here
  // while IsFailed is false.
  EXPECT_TRUE(zone->FatalFail());
}

struct SpeedCase {
  const char* name;
  bool byX, byY, angular;
  Vec2 velocityAtEnd;  // set 1 s into the 2 s grace time
  float angularAtEnd;
  bool fails;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class SpeedFailTest : public testing::TestWithParam<SpeedCase> {
 protected:
  engine::Runtime rt;
};

// The components are compared signed: moving left or down is "below the threshold".
TEST_P(SpeedFailTest, FailsWhenStillSlowAfterTheGraceTime) {
  const SpeedCase& c = GetParam();
  auto* box = Body(rt, "Box", {0, 0}, 1);
  auto* body = box->GetComponent<engine::Rigidbody2D>();
  // Keeps the turning speed from fading, so the value set halfway is still there when the wait
  // ends.
  body->SetAngularDrag(0);
  auto* watcher = AddConfigured<SpeedFail>(rt, rt.scene().CreateGameObject("Watcher"), [&](SpeedFail& s) {
    s.targetRigidbody = body;
    s.timeBeforeLosing = 2;
    s.checkVelocityByX = c.byX;
    s.checkVelocityByY = c.byY;
    s.checkAngularVelocity = c.angular;
  });
  rt.RunFrame();
  // The body is slow now in each case. Cases that recover must still pass, so the speed at this
  // moment cannot decide the result.
  watcher->Notify();  // the body is at rest
  rt.RunFrames(Frames(1));
  body->SetVelocity(c.velocityAtEnd);
  body->SetAngularVelocity(c.angularAtEnd);
  rt.RunFrames(Frames(1) - 2);
  EXPECT_FALSE(watcher->IsFailed()) << "not before the grace time";
  // Runs well past the limit, so a case that should not fail has had its chance to.
  rt.RunFrames(Frames(2) + 3);
  EXPECT_EQ(watcher->IsFailed(), c.fails);
}

// The limit itself is not below the threshold, so 0.1 passes. One slow component among those
// checked is enough to fail: {1, 0} with X and Y checked fails on Y. With nothing checked there is
// no fail.
INSTANTIATE_TEST_SUITE_P(
    Velocities, SpeedFailTest,
    testing::Values(SpeedCase{"StillAtRest", true, false, false, {0, 0}, 0, true},
                    SpeedCase{"MovingRightAtThreshold", true, false, false, {0.1f, 0}, 0, false},
                    SpeedCase{"MovingLeftFast", true, false, false, {-5, 0}, 0, true},
                    SpeedCase{"XRecoversYStalls", true, true, false, {1, 0}, 0, true},
                    SpeedCase{"BothRecover", true, true, false, {1, 1}, 0, false},
                    SpeedCase{"TurningClockwise", false, false, true, {0, 0}, -90, true},
                    SpeedCase{"TurningCounterClockwise", false, false, true, {0, 0}, 90, false},
                    SpeedCase{"NothingChecked", false, false, false, {0, 0}, 0, false}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST(SpeedFailLifetime, EndsWhenFailingIsNoLongerAllowedOrTheBodyIsGone) {
  engine::Runtime rt;
  auto* box = Body(rt, "Box", {0, 0}, 1);
  auto* watcher = AddConfigured<SpeedFail>(rt, rt.scene().CreateGameObject("Watcher"), [&](SpeedFail& s) {
    s.targetRigidbody = box->GetComponent<engine::Rigidbody2D>();
    s.timeBeforeLosing = 1;
    s.checkVelocityByX = true;
  });
  watcher->Notify();
  // The fail after the wait does not look at FailAvailable again.
  rt.RunFrames(Frames(0.5));
  watcher->SetFailAvailable(false);
  rt.RunFrames(Frames(1));
  EXPECT_TRUE(watcher->IsFailed());

  auto* box2 = Body(rt, "Box2", {5, 0}, 1);
  auto* watcher2 = AddConfigured<SpeedFail>(rt, rt.scene().CreateGameObject("Watcher2"), [&](SpeedFail& s) {
    s.targetRigidbody = box2->GetComponent<engine::Rigidbody2D>();
    s.timeBeforeLosing = 1;
    s.checkVelocityByX = true;
  });
  watcher2->Notify();
  // Destroyed while the wait is running, so the watcher has to notice at the end that its target
  // is gone.
  engine::Destroy(box2);
  rt.RunFrames(Frames(2));
  EXPECT_FALSE(watcher2->IsFailed()) << "a body that is gone cannot stall";
}

TEST(TimeFailTest, FailsAtItsLimitAfterTheFirstNotification) {
  engine::Runtime rt;
  auto* timer = AddConfigured<TimeFail>(rt, rt.scene().CreateGameObject("Timer"), [](TimeFail& t) {
    t.timeBeforeLosing = 5;
    t.isFatalFail = true;
  });
  rt.RunFrame();
  timer->Notify();
  rt.RunFrames(Frames(1));
  // A second notification must not restart the timer: the limit stays 5 s after the first, 1 s
  // here plus the 4 s below, and not 6 s.
  timer->Notify();
  rt.RunFrames(Frames(4) - 2);
  EXPECT_FALSE(timer->IsFailed());
  rt.RunFrames(3);
  EXPECT_TRUE(timer->IsFailed());
  EXPECT_TRUE(timer->FatalFail());

  auto* late = rt.scene().CreateGameObject("Late")->AddComponent<TimeFail>();
  // Set after the component was added, so the time must not be fixed before Notify.
  late->timeBeforeLosing = 1;
  late->SetFailAvailable(false);
  late->Notify();
  rt.RunFrames(Frames(2));
  EXPECT_FALSE(late->IsFailed()) << "notified after the level finished: no timer";
}

}  // namespace
