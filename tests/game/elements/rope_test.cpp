/*
 * Checks ropes made of hinged sprite links that a stroke cuts one by one. A held stroke hides the
 * links it touches; lifting it decides whether the rope is won, and falls apart under physics, or
 * is restored, while an always-simulated rope is won in the frame of its cut. MakeRope builds the
 * chain, and the level driver passes strokes, frames and hint activation to the elements added to
 * it, which must happen before its Init. Further tests cover notification lists, hints, a pendulum
 * weight and decorations that follow a link.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/parent_constraint.h"
#include "game/elements/block_area.h"
#include "game/elements/erasable_rope.h"
#include "game/elements/pendulum_rope.h"
#include "game/elements/rope_child.h"
#include "game/flow/physic_hint_controller.h"
#include "tests/game/elements/element_scene.h"
#include "tests/game/elements/stroke_scene.h"

namespace {

using namespace stroke_test;
using element_test::AddConfigured;

// Link i sits at x = 0.5 * i, so twenty links reach from 0 to 9.5 and link 5 is at 2.5.
constexpr float kLinkSpacing = 0.5f;
constexpr float kRopeY = 5;

// Plain pointers to objects the scene owns, valid only as long as the runtime. LinkPos gives the
// place a link was built at, not where it is after physics has moved it.
struct Rope {
  engine::GameObject* root = nullptr;
  ErasableRope* rope = nullptr;
  std::vector<engine::GameObject*> links;

  Vec2 LinkPos(int i) const { return {static_cast<float>(i) * kLinkSpacing, kRopeY}; }
  engine::SpriteRenderer* Renderer(int i) const { return links[i]->GetComponent<engine::SpriteRenderer>(); }
  engine::Rigidbody2D* Body(int i) const { return links[i]->GetComponent<engine::Rigidbody2D>(); }
  // Counts enabled renderers, not active objects: a link cut by a running stroke is only hidden,
  // and its object is switched off when the rope is won.
  int VisibleLinks() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(links.size()); ++i) n += Renderer(i)->enabled() ? 1 : 0;
    return n;
  }
};

// A chain of sprite links along x, each hinged to the one before it and the first to the world.
template <class R = ErasableRope, class F>
Rope MakeRope(engine::Runtime& rt, int linkCount, RopeSimulationType type, int threshold, F configure) {
  // Holds back wake-up until this function returns, so the rope wakes with its links, type,
  // threshold and configured fields in place. Messages about bad fields therefore appear as
  // MakeRope returns.
  engine::Runtime::AwakeSuspension hold(rt);
  Rope r;
  r.root = rt.scene().CreateGameObject("Rope");
  engine::Rigidbody2D* previous = nullptr;
  for (int i = 0; i < linkCount; ++i) {
    auto* link = rt.scene().CreateGameObject("Link" + std::to_string(i), r.root);
    link->transform().SetPosition({static_cast<float>(i) * kLinkSpacing, kRopeY, 0});
    link->AddComponent<engine::SpriteRenderer>();
    auto* body = link->AddComponent<engine::Rigidbody2D>();
    link->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
    auto* hinge = link->AddComponent<engine::HingeJoint2D>();
    if (previous) hinge->SetConnectedBody(previous);
    previous = body;
    r.links.push_back(link);
  }
  auto* rope = r.root->AddComponent<R>();
  rope->ropeSimulationType = type;
  rope->linkNumThresholdToReset = threshold;
  configure(*rope);
  r.rope = rope;
  return r;
}

Rope MakeRope(engine::Runtime& rt, int linkCount, RopeSimulationType type, int threshold) {
  return MakeRope(rt, linkCount, type, threshold, [](ErasableRope&) {});
}

// A stroke box over links first..last (inclusive).
void CutLinks(LevelDriver& level, const Rope& r, int first, int last) {
  // The second argument of Hold is a half size. Links 8 to 9 give a centre of x = 4.25 and a half
  // width of 0.35, so the box covers 3.9 to 4.6 and stays clear of link 7, whose collider ends at
  // 3.6.
  const Vec2 a = r.LinkPos(first), b = r.LinkPos(last);
  level.Hold((a + b) * 0.5f, {(b.x - a.x) * 0.5f + 0.1f, 0.1f});
}

class RopeTest : public testing::Test {
 protected:
  // The order of these members matters: the stroke takes the runtime and the driver takes both,
  // and C++ constructs members in the order they are declared.
  engine::Runtime rt;
  TestStroke stroke{rt};
  LevelDriver level{rt, stroke};
};

struct FingerUpCase {
  const char* name;
  int threshold;
  int firstCut, lastCut;  // of 20 links
  bool blocked;
  bool won;
};

void PrintTo(const FingerUpCase& c, std::ostream* os) { *os << c.name; }

class RopeFingerUpTest : public RopeTest, public testing::WithParamInterface<FingerUpCase> {};

TEST_P(RopeFingerUpTest, JudgedOnlyWhenTheFingerIsLifted) {
  const FingerUpCase& c = GetParam();
  Rope r = MakeRope(rt, 20, RopeSimulationType::afterFingerUp, c.threshold);
  auto* blockHost = rt.scene().CreateGameObject("Block");
  auto* block = blockHost->AddComponent<BlockArea>();
  auto* item = rt.scene().CreateGameObject("Box", blockHost);
  item->AddComponent<BlockItem>();
  // Five units left of the first link, so cutting links never touches the block; only the blocked
  // case goes there on purpose.
  item->transform().SetPosition({-5, kRopeY, 0});
  level.Add(block);
  level.Add(r.rope);
  level.Init();

  // The block is touched first and the links are cut in the same stroke, as nothing is lifted in
  // between. The rope must still be refused at the lift.
  if (c.blocked) level.Hold({-5, kRopeY});
  CutLinks(level, r, c.firstCut, c.lastCut);
  const int cut = c.lastCut - c.firstCut + 1;
  EXPECT_EQ(r.VisibleLinks(), 20 - cut);
  EXPECT_TRUE(r.rope->WasInteracted());
  EXPECT_FALSE(r.rope->IsCompleted()) << "a moving stroke never wins this rope";

  level.Lift();
  EXPECT_EQ(r.rope->IsCompleted(), c.won);
  EXPECT_EQ(level.won(), c.won);
  if (c.won) {
    for (int i = 0; i < 20; ++i) {
      const bool wasCut = i >= c.firstCut && i <= c.lastCut;
      EXPECT_EQ(r.links[i]->activeSelf(), !wasCut) << "link " << i;
      if (!wasCut) {
        EXPECT_TRUE(r.Body(i)->simulated()) << "link " << i;
      }
    }
  } else {
    EXPECT_EQ(r.VisibleLinks(), 20) << "restored";
    EXPECT_FALSE(r.rope->WasInteracted());
    EXPECT_EQ(r.rope->remainEnabledLinks(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(r.Body(i)->simulated()) << "still hanging outside physics";
  }
}

// The rope is restored when fewer links than the threshold are left. With a threshold of 3,
// cutting 1 to 18 leaves 2 and restores, while cutting 1 to 17 leaves 3 and wins. With 0 even a
// rope with no links left is won, as 0 is not below 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RopeFingerUpTest,
    testing::Values(FingerUpCase{"TwoCutWins", 3, 8, 9, false, true},
                    FingerUpCase{"TwoLeftRestores", 3, 1, 18, false, false},
                    FingerUpCase{"ThreeLeftIsEnough", 3, 1, 17, false, true},
                    FingerUpCase{"ZeroThresholdNeverRestoresForTheCount", 0, 0, 19, false, true},
                    FingerUpCase{"BlockedStrokeRestores", 3, 8, 9, true, false}),
    [](const testing::TestParamInfo<FingerUpCase>& info) { return std::string(info.param.name); });

TEST_F(RopeTest, MovingStrokeHidesLinksOneByOneAndCountsEachOnce) {
  Rope r = MakeRope(rt, 8, RopeSimulationType::afterFingerUp, 3);
  level.Add(r.rope);
  level.Init();
  level.Hold({-2, kRopeY});
  EXPECT_FALSE(r.rope->WasInteracted()) << "beside the rope";
  for (int i : {2, 3, 4}) {
    // The check on the next link shows that a held point does not reach the neighbour half a unit
    // away.
    level.Hold(r.LinkPos(i));
    EXPECT_FALSE(r.Renderer(i)->enabled()) << i;
    EXPECT_TRUE(r.Renderer(i + 1)->enabled()) << i + 1;
  }
  level.Hold(r.LinkPos(3));  // back over a hidden link
  // Three of eight links are cut, which leaves 5; counting link 3 again on the way back would give
  // 4.
  EXPECT_EQ(r.rope->remainEnabledLinks(), 5);
  EXPECT_EQ(r.VisibleLinks(), 5);
  EXPECT_TRUE(r.links[3]->activeSelf()) << "only hidden until the rope is won";
  level.Lift();
  EXPECT_TRUE(r.rope->IsCompleted());
  level.Hold(r.LinkPos(6));
  EXPECT_TRUE(r.Renderer(6)->enabled()) << "a won rope ignores further strokes";
}

TEST_F(RopeTest, WonRopeFallsApartWhereItWasCut) {
  Rope r = MakeRope(rt, 10, RopeSimulationType::afterFingerUp, 3);
  level.Add(r.rope);
  level.Init();
  level.Idle(30);
  EXPECT_FLOAT_EQ(r.links[9]->transform().position().y, kRopeY) << "hangs still before the win";

  CutLinks(level, r, 5, 5);
  level.Lift();
  ASSERT_TRUE(r.rope->IsCompleted());
  level.Idle(60);
  const Vec2 anchor = r.LinkPos(0);
  const Vec2 held = r.links[4]->transform().position().xy();
  const Vec2 loose = r.links[9]->transform().position().xy();
  // Link 4 hangs from link 0 by four hinges, so it can be at most 4 * 0.5 = 2 away from the
  // anchor; the 0.1 allows for some give in the simulated joints.
  EXPECT_LE(Vec2::Distance(held, anchor), 4 * kLinkSpacing + 0.1f) << "still hinged to the anchor";
  EXPECT_LT(loose.y, kRopeY - 3) << "the cut-off end falls";
}

TEST_F(RopeTest, AlwaysRopeIsSimulatedAndWonByItsFirstCutEvenWhileBlocked) {
  Rope r = MakeRope(rt, 10, RopeSimulationType::always, 3);
  auto* blockHost = rt.scene().CreateGameObject("Block");
  auto* block = blockHost->AddComponent<BlockArea>();
  auto* item = rt.scene().CreateGameObject("Box", blockHost);
  item->AddComponent<BlockItem>();
  // Placed on link 5, at x = 2.5, and shrunk to 0.4 so that a single cut there touches the block
  // and the link together.
  item->transform().SetPosition({2.5f, kRopeY, 0});
  item->transform().SetLocalScale({0.4f, 0.4f, 1});
  level.Add(block);
  level.Add(r.rope);
  level.Init();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(r.Body(i)->simulated());

  CutLinks(level, r, 5, 5);  // touches the block too
  EXPECT_TRUE(level.IsAttemptBlocked());
  EXPECT_TRUE(r.rope->IsCompleted()) << "won in the frame of the cut";
  EXPECT_FALSE(r.links[5]->activeSelf());
  EXPECT_FALSE(level.won()) << "the level result waits for the block";
  level.Lift();
  level.Idle(1);
  EXPECT_TRUE(level.won());
}

TEST_F(RopeTest, FullyCutRopeNotifiesBothListsInteractedFirst) {
  std::vector<std::string> log;
  auto* notified = rt.scene().CreateGameObject("Notified");
  auto* interacted = notified->AddComponent<RecordingElement>();
  auto* erased = rt.scene().CreateGameObject("Erased")->AddComponent<RecordingElement>();
  // Both elements write to one log, which is what makes the order of the two lists visible.
  interacted->log = erased->log = &log;
  // The threshold of 0 is needed here: with a higher one, cutting every link would restore the
  // rope and nobody would be notified.
  Rope r = MakeRope(rt, 4, RopeSimulationType::afterFingerUp, 0, [&](ErasableRope& rope) {
    rope.notifyIfWasInteracted = {interacted, nullptr};
    rope.notifyIfFullyErased = {erased};
  });
  level.Add(r.rope);
  level.Init();
  CutLinks(level, r, 0, 3);
  level.Lift();
  ASSERT_TRUE(r.rope->IsCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"Notified", "Erased"}));
  level.Idle(5);
  EXPECT_EQ(interacted->count, 1) << "a won rope is not judged again";
}

TEST_F(RopeTest, PartlyCutRopeNotifiesOnlyTheInteractedList) {
  auto* interacted = rt.scene().CreateGameObject("Interacted")->AddComponent<RecordingElement>();
  auto* erased = rt.scene().CreateGameObject("Erased")->AddComponent<RecordingElement>();
  Rope r = MakeRope(rt, 4, RopeSimulationType::afterFingerUp, 0, [&](ErasableRope& rope) {
    rope.notifyIfWasInteracted = {interacted};
    rope.notifyIfFullyErased = {erased};
  });
  level.Add(r.rope);
  level.Init();
  // One of four links is cut, so the rope is won with links to spare and does not count as fully
  // erased.
  CutLinks(level, r, 1, 1);
  level.Lift();
  EXPECT_EQ(interacted->count, 1);
  EXPECT_EQ(erased->count, 0);
}

TEST_F(RopeTest, WinIsRefusedAfterAFatalFail) {
  Rope r = MakeRope(rt, 6, RopeSimulationType::afterFingerUp, 0);
  level.Add(r.rope);
  level.Init();
  // With this off, the lift does not complete the rope even though one cut with a threshold of 0
  // would otherwise win. The cut link is not switched off either, since that belongs to the win.
  r.rope->SetWinAvailable(false);
  CutLinks(level, r, 2, 2);
  level.Lift();
  EXPECT_FALSE(r.rope->IsCompleted());
  EXPECT_TRUE(r.links[2]->activeSelf());
}

TEST_F(RopeTest, DuringAHintOnlyHintLinksAreCutAndTheWinStopsTheBlink) {
  Rope r = MakeRope(rt, 10, RopeSimulationType::afterFingerUp, 0, [](ErasableRope&) {});
  // Set after MakeRope because the renderers do not exist before it, and before Init. The empty
  // entry lies between two real ones, so link 7 blinks only if the gap is skipped.
  r.rope->hintHinges = {r.Renderer(6), nullptr, r.Renderer(7)};
  level.Add(r.rope);
  level.Init();
  level.ActivateHint();
  EXPECT_TRUE(r.rope->IsHintState());
  EXPECT_FLOAT_EQ(r.Renderer(6)->color().a, 0.97f) << "the blink's first step";
  level.Idle(10);
  EXPECT_LT(r.Renderer(7)->color().a, 0.97f);
  EXPECT_FLOAT_EQ(r.Renderer(2)->color().a, 1) << "other links do not blink";

  // A stroke outside the hint has to leave no trace: nothing hidden, no interaction recorded, and
  // nothing for the lift to judge.
  CutLinks(level, r, 1, 3);
  EXPECT_EQ(r.VisibleLinks(), 10) << "links outside the hint are not cut";
  EXPECT_FALSE(r.rope->WasInteracted());
  level.Lift();

  bool setBeforeRaise = false;
  int raised = 0;
  r.rope->WonWithHint().Subscribe([&] {
    ++raised;
    setBeforeRaise = r.rope->IsWonWithHint();
  });
  CutLinks(level, r, 6, 6);
  level.Lift();
  ASSERT_TRUE(r.rope->IsCompleted());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(setBeforeRaise);
  EXPECT_FALSE(r.links[6]->activeSelf());
  // The frames matter: a blink still running would move the alpha away from 1 again, even if the
  // win had reset the colour.
  level.Idle(10);
  EXPECT_EQ(r.Renderer(6)->color(), engine::Color::White());
  EXPECT_EQ(r.Renderer(7)->color(), engine::Color::White()) << "the blink has stopped";
}

TEST_F(RopeTest, HintPlaybackCompletesOnceTheHintRopeIsWon) {
  auto* levelRoot = rt.scene().CreateGameObject("Level");
  auto* hint = levelRoot->AddComponent<PhysicHintController>();
  int completed = 0;
  hint->Completed.Subscribe([&] { ++completed; });
  Rope r = MakeRope(rt, 6, RopeSimulationType::afterFingerUp, 0);
  // The rope goes under the playback's object before hint->Init, which gathers the hints it finds
  // there.
  r.root->SetParent(levelRoot);
  r.rope->hintHinges = {r.Renderer(4)};
  level.Add(r.rope);
  hint->Init();
  level.Init();
  ASSERT_EQ(hint->physicHints().size(), 1u);
  // Activation has three steps in this order: the playback prepares, the elements enter their hint
  // state, and then the playback starts waiting for the win.
  hint->PreActivate();
  level.ActivateHint();
  hint->Activate();

  CutLinks(level, r, 4, 4);
  level.Lift();
  ASSERT_TRUE(r.rope->IsWonWithHint());
  level.Idle(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(RopeTest, PendulumWeightIsPushedAtStartAndFreedByTheFirstCut) {
  auto* weight = rt.scene().CreateGameObject("Weight");
  weight->transform().SetPosition({0, 2, 0});
  auto* weightBody = weight->AddComponent<engine::Rigidbody2D>();
  weightBody->SetMass(2);
  // Without gravity, the push at start is the only thing that gives the weight speed: an impulse
  // of 3 on a mass of 2 gives 1.5 along x.
  weightBody->SetGravityScale(0);
  auto* joint = weight->AddComponent<engine::DistanceJoint2D>();
  Rope r = MakeRope<PendulumRope>(rt, 6, RopeSimulationType::afterFingerUp, 0, [&](PendulumRope& rope) {
    rope.dir = {1, 0};
    rope.force = 3;
    rope.pendulumRigidbody = weightBody;
  });
  // The cast is valid because MakeRope was told to add a PendulumRope; the struct keeps it as its
  // base type.
  auto* pendulum = static_cast<PendulumRope*>(r.rope);

  auto* blockHost = rt.scene().CreateGameObject("Block");
  auto* block = blockHost->AddComponent<BlockArea>();
  auto* item = rt.scene().CreateGameObject("Box", blockHost);
  item->AddComponent<BlockItem>();
  item->transform().SetPosition({-5, kRopeY, 0});
  level.Add(block);
  level.Add(pendulum);
  level.Init();
  EXPECT_NEAR(weightBody->velocity().x, 1.5f, 1e-4f) << "impulse over mass";

  level.Hold({-5, kRopeY});  // blocked stroke: the rope will be restored
  // The weight is let go as soon as the stroke cuts a link, not at the lift. When the blocked
  // stroke then brings the links back, the weight stays free, so the two are no longer in step.
  CutLinks(level, r, 2, 2);
  EXPECT_FALSE(joint->enabled()) << "free before the finger is lifted";
  level.Lift();
  EXPECT_FALSE(pendulum->IsCompleted());
  EXPECT_EQ(r.VisibleLinks(), 6);
  EXPECT_EQ(weightBody->bodyType(), engine::RigidbodyType2D::Dynamic) << "a restore does not bind it again";
  EXPECT_FALSE(joint->enabled());
}

TEST_F(RopeTest, PendulumHangsStillDuringAHintUntilAHintLinkIsCut) {
  auto* weight = rt.scene().CreateGameObject("Weight");
  auto* weightBody = weight->AddComponent<engine::Rigidbody2D>();
  Rope r = MakeRope<PendulumRope>(rt, 3, RopeSimulationType::afterFingerUp, 0, [&](PendulumRope& rope) {
    rope.dir = {0, 1};
    rope.force = 5;
    rope.pendulumRigidbody = weightBody;
  });
  r.rope->hintHinges = {r.Renderer(1)};
  level.Add(r.rope);
  level.Init();
  // Init has already pushed the weight upwards; entering the hint takes that speed away and makes
  // the body static, so it waits in place however long the hint runs.
  level.ActivateHint();
  EXPECT_EQ(weightBody->velocity(), Vec2{});
  EXPECT_EQ(weightBody->bodyType(), engine::RigidbodyType2D::Static);
  level.Idle(10);
  EXPECT_FLOAT_EQ(weight->transform().position().y, 0);

  // Both cuts belong to one held stroke. Link 0 is outside the hint and changes nothing, while
  // link 1 is in it and sets the weight free before any lift.
  CutLinks(level, r, 0, 0);
  EXPECT_EQ(weightBody->bodyType(), engine::RigidbodyType2D::Static) << "not a hint link";
  CutLinks(level, r, 1, 1);
  EXPECT_EQ(weightBody->bodyType(), engine::RigidbodyType2D::Dynamic);
  level.Idle(30);
  EXPECT_LT(weight->transform().position().y, -0.5f) << "falls once set free";
}

TEST_F(RopeTest, MissingWeightOrOutOfRangeThresholdIsReportedWithTheRopesName) {
  // Opened before MakeRope, because the field checks run when the rope wakes at the end of that
  // call.
  engine::LogCapture log;
  Rope r = MakeRope<PendulumRope>(rt, 3, RopeSimulationType::afterFingerUp, 12, [](PendulumRope&) {});
  EXPECT_TRUE(
      log.Contains("PendulumRope on 'Rope': required field 'pendulumRigidbody'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("'Rope': field 'linkNumThresholdToReset' is 12", engine::LogLevel::Error));
  // The value is brought down to the limit rather than dropped, and this is visible before Init.
  EXPECT_EQ(r.rope->linkNumThresholdToReset, ErasableRope::kMaxLinkThreshold);
  // The stroke checks nothing by itself: it takes a rope without a weight through start, cut and
  // lift, which must pass without a crash.
  level.Add(r.rope);
  level.Init();
  CutLinks(level, r, 1, 1);
  level.Lift();
}

class RopeChildTest : public testing::Test {
 protected:
  engine::Runtime rt;
};

TEST_F(RopeChildTest, WithoutASourceItLetsGoAtCreation) {
  auto* deco = rt.scene().CreateGameObject("Deco");
  // The constraint is added first, since the child looks for it as it is created. It has no source
  // here, so there is nothing to follow and both are switched off at once.
  auto* constraint = deco->AddComponent<engine::ParentConstraint>();
  auto* child = deco->AddComponent<RopeChild>();
  EXPECT_FALSE(child->enabled());
  EXPECT_FALSE(constraint->constraintActive());
}

TEST_F(RopeChildTest, WithoutAConstraintItIsReportedAndSwitchedOff) {
  engine::LogCapture log;
  auto* child = rt.scene().CreateGameObject("Deco")->AddComponent<RopeChild>();
  EXPECT_FALSE(child->enabled());
  EXPECT_TRUE(log.Contains("RopeChild on 'Deco'", engine::LogLevel::Error));
  // Runs frames to show that the switched-off child does not reach for the missing constraint
  // later.
  rt.RunFrames(2);
}

TEST_F(RopeChildTest, FollowsItsLinkUntilTheLinkIsSwitchedOff) {
  auto* link = rt.scene().CreateGameObject("Link");
  auto* deco = rt.scene().CreateGameObject("Deco");
  deco->transform().SetPosition({1, 0, 0});
  auto* constraint = deco->AddComponent<engine::ParentConstraint>();
  constraint->AddSource({link, 1});
  // Taken once the source is known and Deco stands at x = 1, so it keeps its distance to the link
  // instead of jumping onto it.
  constraint->SetOffsetsFromCurrentPose();
  // Added last: created before the constraint had its source, the child would let go immediately.
  auto* child = deco->AddComponent<RopeChild>();
  ASSERT_TRUE(child->enabled());

  link->transform().SetPosition({0, -2, 0});
  rt.RunFrame();
  EXPECT_FLOAT_EQ(deco->transform().position().y, -2);
  link->SetActive(false);
  rt.RunFrame();
  EXPECT_FALSE(child->enabled());
  EXPECT_FALSE(constraint->constraintActive());
  // Switching the link on and moving it to y = -6 would drag Deco along if letting go were only a
  // pause; it has to stay at -2 for good.
  link->SetActive(true);
  link->transform().SetPosition({0, -6, 0});
  rt.RunFrames(2);
  EXPECT_FLOAT_EQ(deco->transform().position().y, -2) << "the decoration stays where it was let go";
}

}  // namespace
