/*
 * Puts bodies into real physics scenes and checks how trigger zones and a collision sensor turn
 * them into counts, wins, losses and notifications. Frames run first so that physics reports
 * entries and exits; CheckWin is then called by hand, in the place of the level controller, and
 * IsCompleted or IsFailed is read. A zone can also win through a CollisionNotifier's hit, which
 * needs no CheckWin. Timed tests turn seconds into frames with element_test::Frames and look
 * shortly before and shortly after a deadline, so changing a frame count by a few can move a check
 * to the wrong side.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/activate_puzzle_area.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/check_static_puzzle_plus_puzzle.h"
#include "game/elements/collision_notifier.h"
#include "tests/game/elements/element_scene.h"

namespace {

using namespace element_test;

// A notify target that only counts.
class CountingElement : public Ombrel::PuzzleElement {
 public:
  void Notify() override { ++notified; }
  int notified = 0;
};

// Selects which component a MassCase is run against, so that one table can compare their threshold
// rules.
enum class Sensor { CountingZone, StaticPlusPuzzleZone, CollisionNotifier };

// The threshold is the raw value written to the component, before the floor is applied.
struct MassCase {
  const char* name;
  Sensor sensor;
  float threshold;
  float mass;
  bool counts;
};

void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }

class ZoneMassTest : public testing::TestWithParam<MassCase> {
 protected:
  engine::Runtime rt;
};

// Mass thresholds are strict, floored at 0.0001, except for the static-plus-puzzle zone, which
// takes a body exactly at the threshold.
TEST_P(ZoneMassTest, BodyCountsOnlyAboveTheThreshold) {
  const MassCase& c = GetParam();
  bool counted = false;
  switch (c.sensor) {
    case Sensor::CountingZone: {
      auto* zone =
          AddConfigured<CheckRigidbodiesNumPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}),
                                                   [&](auto& z) { z._overridenMassThreshold = c.threshold; });
      Body(rt, "Box", {0, 0}, c.mass);
      rt.RunFrames(2);
      // A body's entry raises the count, but completion is decided in this call, so it has to
      // follow the frames.
      zone->CheckWin(TouchPhase::Moved, false);
      counted = zone->IsCompleted();
      EXPECT_EQ(zone->RigidbodiesInArea(), c.counts ? 1 : 0);
      break;
    }
    case Sensor::StaticPlusPuzzleZone: {
      auto* zone =
          AddConfigured<CheckStaticPuzzlePlusPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [&](auto& z) {
            z._overridenMassThreshold = c.threshold;
            // All layer bits are set, so no collider is left out by its layer and the result
            // depends on mass alone.
            z.LayerMasksToCheck = 0xFFFFFFFFu;
          });
      // The shelf supplies the static half of the pair. With it in place, completion hinges on
      // whether the box is accepted.
      StaticBox(rt, "Shelf", {1, 0}, {0.5f, 0.5f}, true)->SetTag("StaticPuzzle");
      Body(rt, "Box", {-1, 0}, c.mass);
      rt.RunFrames(2);
      zone->CheckWin(TouchPhase::Moved, false);
      counted = zone->IsCompleted();
      break;
    }
    case Sensor::CollisionNotifier: {
      auto* ground = StaticBox(rt, "Ground", {0, 0}, {6, 1}, true);
      auto* notifier = AddConfigured<CollisionNotifier>(
          rt, ground, [&](auto& n) { n._overridenMassThreshold = c.threshold; });
      int reports = 0;
      std::vector<Vec2> points;
      // Both handlers are attached before the box exists, so its first contact cannot be missed.
      // They hold references to locals of this block, so no frame may run after the block ends.
      notifier->OnColliderEnter.Subscribe([&](engine::Collider2D*) { ++reports; });
      notifier->OnContactPosDetected.Subscribe([&](Vec2 p) { points.push_back(p); });
      Body(rt, "Box", {0, 1.5f}, c.mass, "Puzzle", true);
      // The box starts at y = 1.5 and needs these frames to come down on the ground.
      rt.RunFrames(60);
      counted = reports > 0;
      // A reported collider comes with one contact position. A rejected body must produce neither,
      // so both counts are then 0 and the position check is skipped.
      ASSERT_EQ(points.size(), static_cast<size_t>(reports));
      if (!points.empty()) {
        // The ground is 1 high and centred at y = 0, which puts its top at 0.5.
        EXPECT_NEAR(points[0].y, 0.5f, 0.05f) << "the contact is on the ground's top";
      }
      break;
    }
  }
  EXPECT_EQ(counted, c.counts);
}

// The floor shows in two rows: a threshold of -1 is raised to 0.0001, so a mass of 0.0002 counts,
// while a threshold of 0 with a mass of exactly 0.0001 does not. At threshold 2 and mass 2 the
// counting zone and the notifier refuse the body, and the static-plus-puzzle zone takes it.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ZoneMassTest,
    testing::Values(MassCase{"CountingBelow", Sensor::CountingZone, 2, 1.9f, false},
                    MassCase{"CountingAt", Sensor::CountingZone, 2, 2, false},
                    MassCase{"CountingAbove", Sensor::CountingZone, 2, 2.1f, true},
                    MassCase{"CountingAtFloor", Sensor::CountingZone, 0, 0.0001f, false},
                    MassCase{"CountingAboveFloor", Sensor::CountingZone, -1, 0.0002f, true},
                    MassCase{"StaticPlusPuzzleBelow", Sensor::StaticPlusPuzzleZone, 2, 1.9f, false},
                    MassCase{"StaticPlusPuzzleAt", Sensor::StaticPlusPuzzleZone, 2, 2, true},
                    MassCase{"StaticPlusPuzzleAbove", Sensor::StaticPlusPuzzleZone, 2, 2.1f, true},
                    MassCase{"NotifierAt", Sensor::CollisionNotifier, 2, 2, false},
                    MassCase{"NotifierAbove", Sensor::CollisionNotifier, 2, 2.1f, true},
                    MassCase{"NotifierAtFloor", Sensor::CollisionNotifier, 0, 0.0001f, false}),
    [](const testing::TestParamInfo<MassCase>& info) { return std::string(info.param.name); });

class TriggerZoneTest : public testing::Test {
 protected:
  // The zone is 4 by 2 around the origin, so x = 20 or y = 20 is well outside it. With a hold time
  // of 0 a passing test completes it without a wait.
  CheckRigidbodiesNumPuzzle* CountingZone(float holdTime = 0, float delayBeforeLosing = 0) {
    return AddConfigured<CheckRigidbodiesNumPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [&](auto& z) {
      z._holdTimeForWin = holdTime;
      z._delayBeforeLevelLosing = delayBeforeLosing;
    });
  }
  // One frame as the level controller drives a winnable.
  void Frame(CheckRigidbodiesNumPuzzle* zone) {
    // The frame comes first, so that CheckWin sees the entries and exits of this frame and not
    // those of the one before.
    rt.RunFrame();
    zone->CheckWin(TouchPhase::Moved, false);
  }
  // This member hides the namespace function of the same name inside the fixture's tests, which is
  // why they spell out element_test::Frames when converting seconds.
  void Frames(CheckRigidbodiesNumPuzzle* zone, int count) {
    for (int i = 0; i < count; ++i) Frame(zone);
  }

  engine::Runtime rt;
};

// Heavy brings one counted collider and Twin two, its own and its child's, which makes 3. Untagged
// leaves and the count stays 3, Heavy's exit makes it 2, and Twin's exit takes off both of its
// colliders, leaving 0.
TEST_F(TriggerZoneTest, LeavingSubtractsOnlyCollidersCountedOnEntry) {
  auto* zone = CountingZone();
  zone->rigidbodiesNumToWin = 3;
  auto* untagged = Body(rt, "Untagged", {-1, 0}, 5, "Untagged");
  auto* heavy = Body(rt, "Heavy", {1, 0}, 5);
  auto* twin = Body(rt, "Twin", {0, 0}, 5);
  auto* second = rt.scene().CreateGameObject("Second", twin);
  second->SetTag("Puzzle");
  // The child's box covers y from 0.35 to 0.65, inside the zone's upper edge at 1, so it enters
  // together with its parent.
  second->transform().SetLocalPosition({0, 0.5f, 0});
  second->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 3) << "colliders are counted, not bodies";

  // Became countable inside: it was not counted, so its exit takes nothing away.
  untagged->SetTag("Puzzle");
  // Counted on entry: it leaves as it came, whatever its mass is by then.
  heavy->GetComponent<engine::Rigidbody2D>()->SetMass(0.00001f);
  MoveTo(untagged, {20, 0});
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 3);
  MoveTo(heavy, {-20, 0});
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 2);
  MoveTo(twin, {0, 20});
  rt.RunFrames(2);
  EXPECT_EQ(zone->RigidbodiesInArea(), 0);
}

// A counted body that goes away inside the zone is taken off, whether it is switched off or destroyed.
TEST_F(TriggerZoneTest, ABodyDestroyedInsideIsNoLongerCounted) {
  struct Case {
    const char* how;
    std::function<void(engine::Runtime&, engine::GameObject*)> remove;
  };
  const Case cases[] = {
      {"deactivated", [](engine::Runtime&, engine::GameObject* box) { box->SetActive(false); }},
      {"object destroyed", [](engine::Runtime& rt, engine::GameObject* box) { rt.Destroy(box); }},
      {"collider destroyed",
       [](engine::Runtime& rt, engine::GameObject* box) {
         rt.Destroy(box->GetComponent<engine::Collider2D>());
       }},
  };
  for (const Case& c : cases) {
    // Hides the fixture's runtime on purpose of scope: each way of removal gets a fresh scene,
    // with nothing left over from the previous case.
    engine::Runtime rt;
    auto* zone = AddConfigured<CheckRigidbodiesNumPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}),
                                                          [](auto& z) { z.rigidbodiesNumToWin = 2; });
    auto* stays = Body(rt, "Stays", {-1, 0}, 5);
    auto* box = Body(rt, "Box", {1, 0}, 5);
    rt.RunFrames(2);
    // Without this check, a box that never entered would make the later count of 1 look right.
    ASSERT_EQ(zone->RigidbodiesInArea(), 2) << c.how;

    c.remove(rt, box);
    rt.RunFrames(2);
    zone->CheckWin(TouchPhase::Moved, false);
    EXPECT_EQ(zone->RigidbodiesInArea(), 1) << c.how;
    EXPECT_FALSE(zone->IsCompleted()) << c.how << ": one body is inside, two are needed";
    // The remaining body still has to be taken off normally. A removal subtracted twice, or not at
    // all, would show here as a count other than 0.
    MoveTo(stays, {20, 0});
    rt.RunFrames(2);
    EXPECT_EQ(zone->RigidbodiesInArea(), 0) << c.how;
  }
}

// The wait lasts two seconds from the first passing test. One second inside, half a second outside
// and half a second back inside, less three frames, is just short of it, and three more frames
// reach it. The absence in the middle neither cancels nor restarts the wait.
TEST_F(TriggerZoneTest, HoldTimeLooksOnlyAtTheLastTest) {
  auto* zone = CountingZone(2);
  auto* box = Body(rt, "Box", {0, 0}, 1);
  Frames(zone, 1);  // the wait starts here
  Frames(zone, element_test::Frames(1));
  MoveTo(box, {20, 0});
  Frames(zone, element_test::Frames(0.5));
  EXPECT_EQ(zone->RigidbodiesInArea(), 0);
  MoveTo(box, {0, 0});
  Frames(zone, element_test::Frames(0.5) - 3);
  EXPECT_FALSE(zone->IsCompleted());
  Frames(zone, 3);
  EXPECT_TRUE(zone->IsCompleted()) << "back in the zone when the wait ended";
}

// The first wait runs out while the box is away, so it completes nothing and is dropped. Had it
// stayed valid, the zone would complete as soon as the box came back, and the check just before
// the second wait ends would fail.
TEST_F(TriggerZoneTest, HoldEndingOutsideLetsTheNextTestStartANewWait) {
  auto* zone = CountingZone(2);
  auto* box = Body(rt, "Box", {0, 0}, 1);
  Frames(zone, 1);
  MoveTo(box, {20, 0});
  Frames(zone, element_test::Frames(2) + 2);
  EXPECT_FALSE(zone->IsCompleted());
  Frames(zone, element_test::Frames(1));
  MoveTo(box, {0, 0});
  Frames(zone, 2);  // the new wait starts with the first test that holds
  // The new wait may begin on either of the two frames above, so this stops two or three frames
  // short of its end. The three frames after it reach the end in both cases.
  Frames(zone, element_test::Frames(2) - 3);
  EXPECT_FALSE(zone->IsCompleted());
  Frames(zone, 3);
  EXPECT_TRUE(zone->IsCompleted());
}

TEST_F(TriggerZoneTest, CollisionWinCompletesWithoutATestAfterItsHold) {
  auto* ground = StaticBox(rt, "Ground", {0, -3}, {6, 1}, true);
  auto* sensor = ground->AddComponent<CollisionNotifier>();
  // The zone stands at x = 10, away from both falling bodies, so its own count stays 0 and a win
  // can come only from the sensor.
  auto* zone =
      AddConfigured<CheckRigidbodiesNumPuzzle>(rt, StaticBox(rt, "Zone", {10, 0}, {1, 1}), [&](auto& z) {
        z._immediatelyWinCollision = sensor;
        z._holdTimeForWin = 1;
      });
  Body(rt, "Stone", {-2, -1.5f}, 1, "Untagged", true);
  rt.RunFrames(30);
  EXPECT_FALSE(zone->IsCompleted()) << "only \"Puzzle\" hits win";

  int hitFrame = -1;
  // Subscribing after Stone has had its 30 frames keeps its landing out of hitFrame. The guard
  // keeps the first hit, since the one-second hold is measured from there.
  sensor->OnColliderEnter.Subscribe([&](engine::Collider2D*) {
    if (hitFrame < 0) hitFrame = static_cast<int>(rt.frameCount());
  });
  Body(rt, "Piece", {2, -1.5f}, 1, "Puzzle", true);
  while (hitFrame < 0 && rt.frameCount() < 200) rt.RunFrame();
  // The loop above gives up at frame 200, so a missing hit fails here with hitFrame still -1
  // instead of hanging the test.
  ASSERT_GE(hitFrame, 0);
  // Two frames short of the hold the zone must still be open; three more frames carry it one past
  // the end.
  rt.RunFrames(element_test::Frames(1) - 2);
  EXPECT_FALSE(zone->IsCompleted());
  rt.RunFrames(3);
  EXPECT_TRUE(zone->IsCompleted()) << "completed with nothing erased and no CheckWin call";
  EXPECT_EQ(zone->RigidbodiesInArea(), 0);
}

// Failed and completed are separate results and can both be true: a box arriving at 3.1 seconds is
// too late to prevent the loss, yet still completes the zone.
struct CountdownCase {
  const char* name;
  double completeAt;  // seconds after the notification; negative: never
  bool failAvailable;
  bool failed;
  bool completed;
};

void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class LosingCountdownTest : public testing::TestWithParam<CountdownCase> {
 protected:
  engine::Runtime rt;
};

TEST_P(LosingCountdownTest, FailsWhenNotCompletedInTime) {
  const CountdownCase& c = GetParam();
  auto* zone = AddConfigured<CheckRigidbodiesNumPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}),
                                                        [](auto& z) { z._delayBeforeLevelLosing = 3; });
  auto* box = Body(rt, "Box", {20, 0}, 1);
  rt.RunFrame();
  zone->Notify();
  // The loop counts from 1, so -1 never matches and the box stays outside.
  const int completeFrame = c.completeAt < 0 ? -1 : element_test::Frames(c.completeAt);
  for (int frame = 1; frame <= element_test::Frames(4); ++frame) {
    // If this call restarted the three-second countdown, the loss would move from 3 to 4 seconds,
    // and CompletedAfter, which brings the box in at 3.1, would no longer fail.
    if (frame == element_test::Frames(1)) zone->Notify();  // later notifications add nothing
    // Withdrawn at two seconds, with the countdown already running, so the loss due at three must
    // not happen.
    if (frame == element_test::Frames(2) && !c.failAvailable) zone->SetFailAvailable(false);
    if (frame == completeFrame) MoveTo(box, {0, 0});
    rt.RunFrame();
    zone->CheckWin(TouchPhase::Moved, false);
  }
  EXPECT_EQ(zone->IsFailed(), c.failed);
  EXPECT_EQ(zone->IsCompleted(), c.completed);
  EXPECT_FALSE(zone->FatalFail());
}

INSTANTIATE_TEST_SUITE_P(Countdowns, LosingCountdownTest,
                         testing::Values(CountdownCase{"CompletedBefore", 2.9, true, false, true},
                                         CountdownCase{"CompletedAfter", 3.1, true, true, true},
                                         CountdownCase{"NeverCompleted", -1, true, true, false},
                                         CountdownCase{"LevelFinishedFirst", -1, false, false, false}),
                         [](const testing::TestParamInfo<CountdownCase>& info) {
                           return std::string(info.param.name);
                         });

// The mask holds bit 0, so the shelf on layer 8 is ignored, and Ghost has the right tag but is a
// trigger. That leaves the box without a static partner.
TEST_F(TriggerZoneTest, StaticPlusPuzzleLooksOnlyAtItsLayersAndSolidColliders) {
  auto* zone =
      AddConfigured<CheckStaticPuzzlePlusPuzzle>(rt, StaticBox(rt, "Zone", {0, 0}, {4, 2}), [](auto& z) {
        z.LayerMasksToCheck = 1u << 0;  // Default only
      });
  auto* shelf = StaticBox(rt, "Shelf", {1, 0}, {0.5f, 0.5f}, true);
  shelf->SetTag("StaticPuzzle");
  shelf->SetLayer(8);
  StaticBox(rt, "Ghost", {1.5f, 0}, {0.5f, 0.5f})->SetTag("StaticPuzzle");  // a trigger
  Body(rt, "Box", {-1, 0}, 1);
  rt.RunFrames(2);
  zone->CheckWin(TouchPhase::Moved, false);
  EXPECT_FALSE(zone->IsCompleted());
  EXPECT_EQ(zone->collidersInArea().size(), 1u)
      << "only the box: the shelf's layer is left out, triggers too";
  // The shelf does not move. Changing its layer is enough for the zone to pick it up, without a
  // new entry.
  shelf->SetLayer(0);
  rt.RunFrames(2);
  zone->CheckWin(TouchPhase::Moved, false);
  EXPECT_TRUE(zone->IsCompleted());
}

// The box is untagged, so the area does not ask for a tag. Three round trips give three
// notifications: exits add none, and the empty first entry in the list is passed over.
TEST_F(TriggerZoneTest, ActivatePuzzleAreaNotifiesOnEveryEntry) {
  auto* target = rt.scene().CreateGameObject("Target")->AddComponent<CountingElement>();
  auto* area = AddConfigured<ActivatePuzzleArea>(rt, StaticBox(rt, "Area", {0, 0}, {2, 2}), [&](auto& a) {
    a.triggerPuzzles = {engine::Ref<Ombrel::PuzzleElement>(), engine::Ref<Ombrel::PuzzleElement>(target)};
  });
  auto* box = Body(rt, "Box", {20, 0}, 1, "Untagged");
  for (int i = 0; i < 3; ++i) {
    MoveTo(box, {0, 0});
    // Frames run on both sides of the area, so that an exit is seen before the next entry;
    // otherwise the visits could merge into one.
    rt.RunFrames(2);
    MoveTo(box, {20, 0});
    rt.RunFrames(2);
  }
  EXPECT_EQ(target->notified, 3);
  EXPECT_FALSE(area->enabled()) << "switched off, yet still listening";
}

// The same target is listed twice and is notified twice, so duplicates are kept. The results are
// called directly, with no completion or failure before them.
TEST_F(TriggerZoneTest, ResultsNotifyTheirListsSkippingEmptyEntries) {
  auto* positive = rt.scene().CreateGameObject("Won")->AddComponent<CountingElement>();
  auto* negative = rt.scene().CreateGameObject("Lost")->AddComponent<CountingElement>();
  auto* zone = CountingZone();
  zone->_positiveResult = {engine::Ref<Ombrel::PuzzleElement>(), positive, positive};
  zone->_negativeResult = {negative};
  zone->ActivateWinResult();
  zone->ActivateFailResult();
  EXPECT_EQ(positive->notified, 2);
  EXPECT_EQ(negative->notified, 1);
}

}  // namespace
