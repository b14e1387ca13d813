/*
 * Checks what happens when an element is notified and its result plays: objects switched off and
 * on, animations cross-faded, animator triggers fired. The typed tests run the same rules against
 * both result classes: a result is triggered once, waits out its delay in a routine tied to its
 * object, then plays. The animation tests call the switcher directly or go through a result's
 * animator records. The sensor tests put a falling body in front, so control runs from a contact
 * through the notifier and the collision or touch result to the default result on the same object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/elements/animation_switcher.h"
#include "game/elements/classic_result.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/collision_result.h"
#include "game/elements/default_result.h"
#include "game/elements/touch_result.h"
#include "tests/game/elements/element_scene.h"

namespace {

using namespace element_test;
using engine::GameObject;

// Lid starts switched on and prize switched off, so a play shows up as both having flipped. The
// fields are set through AddConfigured, and the lists include an empty reference that a play has
// to step over.
template <class R>
class ResultTest : public testing::Test {
 protected:
  ResultTest() {
    host = rt.scene().CreateGameObject("Result");
    lid = rt.scene().CreateGameObject("Lid");
    prize = rt.scene().CreateGameObject("Prize");
    prize->SetActive(false);
  }
  R* MakeResult(float delay) {
    return AddConfigured<R>(rt, host, [&](R& r) {
      r.delay = delay;
      r._objectsToDisable = {lid, engine::Ref<GameObject>()};
      r._objectsToEnable = {prize};
    });
  }
  bool Played() const { return !lid->activeSelf() && prize->activeSelf(); }

  engine::Runtime rt;
  GameObject* host = nullptr;
  GameObject* lid = nullptr;
  GameObject* prize = nullptr;
};

using ResultKinds = testing::Types<DefaultResult, ClassicResult>;
TYPED_TEST_SUITE(ResultTest, ResultKinds);

TYPED_TEST(ResultTest, WithoutDelayPlaysWithinNotifyAndOnlyOnce) {
  // A negative delay must act like zero. The result is destroyed at the end of each pass, so the
  // next one is alone on the host.
  for (float delay : {0.0f, -1.0f}) {
    SCOPED_TRACE(delay);
    this->lid->SetActive(true);
    this->prize->SetActive(false);
    auto* result = this->MakeResult(delay);
    result->Notify();
    EXPECT_TRUE(this->Played());
    EXPECT_TRUE(result->activated());
    // Switching the lid back on makes a second play visible, since it would switch the lid off
    // again.
    this->lid->SetActive(true);
    result->Notify();
    result->Notify();
    EXPECT_TRUE(this->lid->activeSelf()) << "a result plays at most once";
    engine::DestroyImmediate(result);
  }
}

TYPED_TEST(ResultTest, DelayCountsFromTheFirstNotification) {
  auto* result = this->MakeResult(2);
  this->rt.RunFrame();
  result->Notify();
  EXPECT_TRUE(result->activated()) << "triggered at once, played later";
  this->rt.RunFrames(Frames(1));
  // The second notification comes one second into a two second delay. Two frames short of two
  // seconds nothing has played, one frame past it the play is done; a restarted delay would have
  // ended at three.
  result->Notify();
  this->rt.RunFrames(Frames(1) - 2);
  EXPECT_FALSE(this->Played());
  this->rt.RunFrames(3);
  EXPECT_TRUE(this->Played());
  // A separate wait from the second notification would end at three seconds, inside the two
  // seconds run here, and switch the lid off again.
  this->lid->SetActive(true);
  this->rt.RunFrames(Frames(2));
  EXPECT_TRUE(this->lid->activeSelf()) << "the second notification started no wait";
}

TYPED_TEST(ResultTest, ObjectInBothListsEndsSwitchedOn) {
  auto* result = this->MakeResult(0);
  // Lid and prize are now in both lists. They end switched on because a play goes through the
  // disable list before the enable list; the other order would leave both off.
  result->_objectsToDisable.push_back(this->prize);
  result->_objectsToEnable.push_back(this->lid);
  result->Notify();
  EXPECT_TRUE(this->prize->activeSelf());
  EXPECT_TRUE(this->lid->activeSelf());
}

TYPED_TEST(ResultTest, LostWhenItsObjectGoesInactiveDuringTheDelay) {
  auto* result = this->MakeResult(1);
  this->rt.RunFrame();
  result->Notify();
  // Half of the one second delay has passed when the object goes inactive. That ends the waiting
  // routine, and switching the object on again does not resume it, yet the result stays marked as
  // triggered.
  this->rt.RunFrames(Frames(0.5));
  this->host->SetActive(false);
  this->rt.RunFrames(2);
  this->host->SetActive(true);
  this->rt.RunFrames(Frames(2));
  EXPECT_FALSE(this->Played());
  result->Notify();
  this->rt.RunFrames(Frames(2));
  EXPECT_FALSE(this->Played()) << "still triggered, so never played";

  // Notified while already switched off: lost the same way, without a routine error.
  this->lid->SetActive(true);
  auto* other = this->rt.scene().CreateGameObject("Other");
  auto* late = AddConfigured<TypeParam>(this->rt, other, [&](TypeParam& r) {
    r.delay = 1;
    r._objectsToDisable = {this->lid};
  });
  // An inactive object cannot run a routine, so the result must notice this itself and not provoke
  // an error by trying to start one.
  other->SetActive(false);
  engine::LogCapture log;
  late->Notify();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  other->SetActive(true);
  this->rt.RunFrames(Frames(2));
  EXPECT_TRUE(this->lid->activeSelf());
}

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, engine::WrapMode mode) {
  auto clip = std::make_shared<engine::AnimationClip>(name);
  clip->SetLength(length);
  clip->SetWrapMode(mode);
  return clip;
}

// The expected values follow from the 2 s clip length: a speed of 0 gives a 0.6 s fade, 0.3 of the
// clip, and a speed of 0.5 gives 1 s. A quarter of a second in, clip 0 weighs 0.25 / 0.6, about
// 0.42, or 0.25.
struct SwitchCase {
  const char* name;
  float transitionSpeed;
  std::vector<engine::WrapMode> clips;  // lengths 2 s each
  float weightAfterQuarterSecond;       // of clip 0
  int layer;                            // of clip 0
  bool idleStops;                       // the state already playing on layer 0
  int queued;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class AnimationSwitchTest : public testing::TestWithParam<SwitchCase> {
 protected:
  engine::Runtime rt;
};

TEST_P(AnimationSwitchTest, FadeIsAShareOfTheFirstClipsLength) {
  const SwitchCase& c = GetParam();
  auto* go = rt.scene().CreateGameObject("Door");
  auto* animation = go->AddComponent<engine::Animation>();
  // Idle is already playing at full weight, so its weight later tells whether the switch faded it
  // out or left it alone.
  animation->AddClip(Clip("Idle", 2, engine::WrapMode::Loop));
  animation->Play("Idle");
  AnimationSwitchData data;
  data.transitionSpeed = c.transitionSpeed;
  data.Animation = animation;
  for (size_t i = 0; i < c.clips.size(); ++i) {
    auto clip = Clip("Clip" + std::to_string(i), 2, c.clips[i]);
    animation->AddClip(clip);
    data.AnimationClips.push_back(clip);
  }
  // Empty entries among the later clips are skipped.
  if (c.clips.size() > 1) data.AnimationClips.insert(data.AnimationClips.begin() + 1, nullptr);
  rt.RunFrame();
  AnimationSwitcher::SwitchAnimation(data);
  rt.RunFrames(Frames(0.25));
  engine::AnimationState* first = animation->GetState("Clip0");
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->weight(), c.weightAfterQuarterSecond, 0.03f);
  EXPECT_EQ(first->layer(), c.layer);
  engine::AnimationState* idle = animation->GetState("Idle");
  // A fade on layer 0 takes weight from Idle. A single Once clip goes to layer 1 and blends on
  // top, so Idle keeps its full weight there.
  EXPECT_EQ(idle->weight() < 1.0f, c.idleStops) << "idle weight " << idle->weight();
  int queued = 0;
  std::string order;
  // Later clips wait as queued clones, separate states next to the ones AddClip made; counting the
  // clones alone shows how many were queued and in which order.
  for (const auto& state : animation->states()) {
    if (!state->isQueuedClone()) continue;
    ++queued;
    order += state->clip()->name() + " ";
  }
  EXPECT_EQ(queued, c.queued);
  if (c.queued == 2) {
    EXPECT_EQ(order, "Clip1 Clip2 ");
  }
}

using engine::WrapMode;
INSTANTIATE_TEST_SUITE_P(
    Switches, AnimationSwitchTest,
    testing::Values(
        SwitchCase{"DefaultSpeedFadesOverPointSix", 0, {WrapMode::Loop}, 0.25f / 0.6f, 0, true, 0},
        SwitchCase{"HalfSpeedFadesOverOneSecond", 0.5f, {WrapMode::Loop}, 0.25f, 0, true, 0},
        SwitchCase{"SingleOnceClipBlendsOnLayerOne", 0, {WrapMode::Once}, 0.25f / 0.6f, 1, false, 0},
        SwitchCase{"ThreeClipsQueueTheLaterTwo",
                   0,
                   {WrapMode::Once, WrapMode::Loop, WrapMode::Loop},
                   0.25f / 0.6f,
                   0,
                   true,
                   2}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(AnimatorSwitchTest, FiresTheTriggerOfItsOutcome) {
  engine::Runtime rt;
  // Both animators share a controller that knows both triggers, so a trigger set on the wrong
  // animator or for the wrong outcome would show.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddTrigger("OnLevelWon");
  controller->AddTrigger("OnLevelFailed");
  auto* won = rt.scene().CreateGameObject("Won")->AddComponent<engine::Animator>();
  auto* lost = rt.scene().CreateGameObject("Lost")->AddComponent<engine::Animator>();
  won->SetController(controller);
  lost->SetController(controller);
  auto* result = rt.scene().CreateGameObject("Result")->AddComponent<ClassicResult>();
  AnimatorSwitchData toWon;
  toWon.Animator = won;
  toWon.AnimationResult = AnimationResult::OnLevelWon;
  AnimatorSwitchData toLost;
  toLost.Animator = lost;
  toLost.AnimationResult = AnimationResult::OnLevelFailed;
  // The empty record sits in the middle, so the last one is reached only if it is skipped and does
  // not end the loop.
  result->_animatorSwitchData = {toWon, AnimatorSwitchData{}, toLost};
  engine::LogCapture log;
  // The triggers are read right after this call with no frame in between, so no animator update
  // has had a chance to use them up.
  result->Notify();
  EXPECT_TRUE(won->IsTriggerSet("OnLevelWon"));
  EXPECT_FALSE(won->IsTriggerSet("OnLevelFailed"));
  EXPECT_TRUE(lost->IsTriggerSet("OnLevelFailed"));
  EXPECT_FALSE(lost->IsTriggerSet("OnLevelWon"));
  EXPECT_TRUE(log.Entries().empty()) << "the empty record is skipped";
}

class SensorResultTest : public testing::Test {
 protected:
  SensorResultTest() {
    // The ground's top edge is at y = -2.5, half a unit above its centre, which is the height a
    // reported contact should have.
    ground = StaticBox(rt, "Ground", {0, -3}, {10, 1}, true);
    sensor = ground->AddComponent<CollisionNotifier>();
    lid = rt.scene().CreateGameObject("Lid");
  }
  DefaultResult* ResultOn(GameObject* go) {
    auto* result = go->AddComponent<DefaultResult>();
    result->_objectsToDisable = {lid};
    return result;
  }

  engine::Runtime rt;
  GameObject* ground = nullptr;
  CollisionNotifier* sensor = nullptr;
  GameObject* lid = nullptr;
};

TEST_F(SensorResultTest, CollisionResultPlaysTheResultOnItsObject) {
  auto* host = rt.scene().CreateGameObject("Host");
  AddConfigured<CollisionResult>(rt, host, [&](CollisionResult& r) { r._collisionNotifier = sensor; });
  ResultOn(host);  // added after wake-up: looked up at the report
  Body(rt, "Stone", {0, -1.5f}, 1, "Untagged", true);
  rt.RunFrames(60);
  EXPECT_FALSE(lid->activeSelf()) << "any collider heavier than the sensor's threshold";
}

TEST_F(SensorResultTest, TouchResultMovesItsMarkerOnEveryContactAndPlaysOnce) {
  auto* host = rt.scene().CreateGameObject("Host");
  auto* marker = rt.scene().CreateGameObject("Marker");
  auto* result = ResultOn(host);
  AddConfigured<TouchResult>(rt, host, [&](TouchResult& r) {
    r._collisionNotifier = sensor;
    r.setCollisionPosTransform = marker;
  });
  rt.RunFrame();  // subscribes when it starts
  // The test's own count lets the loops below stop at a contact. They are also bounded by the
  // runtime's total frame count, 120 and then 240, so a contact that never comes fails the checks
  // instead of hanging the test.
  int contacts = 0;
  sensor->OnContactPosDetected.Subscribe([&](Vec2) { ++contacts; });
  Body(rt, "Left", {-3, -1.5f}, 1, "Puzzle", true);
  while (contacts == 0 && rt.frameCount() < 120) rt.RunFrame();
  EXPECT_FALSE(lid->activeSelf());
  EXPECT_NEAR(marker->transform().position().x, -3, 0.3f);
  // Switched on again so that a second play, set off by the second contact, would be seen.
  lid->SetActive(true);
  Body(rt, "Right", {3, -1.5f}, 1, "Puzzle", true);
  while (contacts < 2 && rt.frameCount() < 240) rt.RunFrame();
  EXPECT_NEAR(marker->transform().position().x, 3, 0.3f) << "the marker follows every report";
  EXPECT_NEAR(marker->transform().position().y, -2.5f, 0.05f);
  EXPECT_TRUE(lid->activeSelf()) << "the result itself played once";
  EXPECT_TRUE(result->activated());
}

TEST_F(SensorResultTest, MissingRequiredReferencesAreNamedAtWakeUp) {
  // Opened before the components are added, because they wake with empty references and report at
  // that point.
  engine::LogCapture log;
  // A child of the ground, so the messages have to carry the whole path and not just the object's
  // own name.
  auto* host = rt.scene().CreateGameObject("Host", ground);
  host->AddComponent<TouchResult>();
  host->AddComponent<CollisionResult>();
  rt.RunFrames(2);
  EXPECT_TRUE(log.Contains("TouchResult on 'Ground/Host': required field '_collisionNotifier'",
                           engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("TouchResult on 'Ground/Host': required field 'setCollisionPosTransform'",
                           engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("CollisionResult on 'Ground/Host': required field '_collisionNotifier'",
                           engine::LogLevel::Error));
  Body(rt, "Stone", {0, -1.5f}, 1, "Puzzle", true);
  rt.RunFrames(60);  // reports reach nobody, and nothing breaks
}

}  // namespace
