/*
 * Checks how LevelData gathers the parts of a level from its object tree and then drives them. A
 * test builds a small tree in a real engine::Runtime, calls Init and compares the gathered arrays,
 * by owner name, with the order of the tree. The parts defined here write their name and the call
 * into a list reached through the global g_calls, which the fixture points at its own vector while
 * a test runs. No test runs a frame, so the recorded calls come from Init, End or Handle being
 * called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/elements/override_fail_image_pos.h"
#include "game/flow/level_data.h"
#include "game/flow/tutorial_handler.h"
#include "game/level/i_block_area.h"
#include "game/level/i_erasable.h"
#include "game/level/i_failable.h"
#include "game/level/i_lifeable.h"
#include "game/level/i_winnable.h"
#include "game/level/puzzle_element.h"

namespace {

using Infrastructure::LevelData;
using Infrastructure::TutorialHandler;
using Names = std::vector<std::string>;

// Null outside a test, when Note drops what it is given. AddComponent creates the parts without
// arguments, so they reach the fixture's list through this global.
Names* g_calls = nullptr;
void Note(const std::string& what) {
  if (g_calls) g_calls->push_back(what);
}

// Level elements stand in for the real ones, which implement the same contracts.
class Erasable : public engine::Component, public IErasable {
 public:
  // Recorded so that a call would show: the expected lists hold no .Init entry, and the exact
  // comparison fails if LevelData::Init initialises an erasable itself.
  void Init() override { Note(name() + ".Init"); }
  void SetEraseMaterial(const std::shared_ptr<engine::Material>&, engine::Camera*) override {}
  void SetDefaultMaterial() override {}
  void FinishErasable() override {}
  bool WasInteracted() const override { return false; }
  void Erase(IErasingLine&, TouchPhase, bool) override {}
  void ResetAttempt() override {}
  void ActivateHint() override {}
};

class Winnable : public engine::Component, public IWinnable {
 public:
  bool WinAvailable() const override { return true; }
  void SetWinAvailable(bool) override {}
  bool IsCompleted() const override { return false; }
  void CheckWin(TouchPhase, bool) override {}
  void ActivateWinResult() override {}
};

// A rope: erasable and winnable at once.
class ErasableWinnable : public Erasable, public IWinnable {
 public:
  // Deriving from Erasable and not from Component again leaves a single engine::Component base, so
  // a cast from either interface ends at the same component.
  bool WinAvailable() const override { return true; }
  void SetWinAvailable(bool) override {}
  bool IsCompleted() const override { return false; }
  void CheckWin(TouchPhase, bool) override {}
  void ActivateWinResult() override {}
};

// A block area is an erasable too, so one Block has to turn up in both Erasables and BlockAreas.
class Block : public Erasable, public IBlockArea {
 public:
  bool WasBlockActivated() const override { return false; }
};

class Failable : public engine::Component, public Infrastructure::IFailable {
 public:
  bool FailAvailable() const override { return true; }
  void SetFailAvailable(bool) override {}
  bool FatalFail() const override { return true; }
  bool IsFailed() const override { return false; }
  void ActivateFailResult() override {}
};

// Never driven through frames here: its Start is the contract's, not the engine's.
class Lifeable : public engine::Component, public Infrastructure::ILifeable {
 public:
  void Start() override { Note(name() + ".Start"); }
  void End() override { Note(name() + ".End"); }
};

class Action : public Ombrel::PuzzleElement {
 public:
  void Notify() override { Note(name() + ".Notify"); }
};

class LevelDataTest : public testing::Test {
 protected:
  // The vector belongs to the fixture, so TearDown must clear the pointer before the fixture is
  // destroyed.
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }

  // Siblings keep the order in which they are made, and the expected arrays rely on that.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return rt.scene().CreateGameObject(name, parent);
  }

  // Declared before calls and so destroyed after it. Parts that still live in the runtime outlast
  // the vector, and a Note from them finds g_calls already null.
  engine::Runtime rt;
  Names calls;
};

// The refs are typed by contract, so dynamic_cast crosses from the interface to the
// engine::Component side of the same object to reach its name. Each ref must point at a live
// component, because the result of the cast is used without a null check.
template <class T>
std::vector<std::string> OwnersOf(const std::vector<engine::Ref<T>>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(dynamic_cast<engine::Component*>(r.get())->name());
  return out;
}

TEST_F(LevelDataTest, GathersEveryContractInHierarchyOrderInactivePartsIncluded) {
  // Level
  //   A            Erasable, Lifeable
  //     A1 (off)   Winnable, Fluid
  //   B            ErasableWinnable (rope), Failable
  //     B1         Block
  //   C (off)      Winnable, Lifeable
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  root->AddComponent<Erasable>();
  auto* a = Make("A", root);
  a->AddComponent<Erasable>();
  a->AddComponent<Lifeable>();
  auto* a1 = Make("A1", a);
  a1->AddComponent<Winnable>();
  a1->AddComponent<FluidComponent>();
  a1->SetActive(false);
  auto* b = Make("B", root);
  auto* rope = b->AddComponent<ErasableWinnable>();
  b->AddComponent<Failable>();
  Make("B1", b)->AddComponent<Block>();
  auto* c = Make("C", root);
  c->AddComponent<Winnable>();
  c->AddComponent<Lifeable>();
  c->SetActive(false);

  level->Init(false);

  // A parent comes before its children, and the object that holds LevelData is searched as well,
  // hence Level in front. B1 is listed because of its Block.
  EXPECT_EQ(OwnersOf(level->Erasables), (Names{"Level", "A", "B", "B1"}));
  EXPECT_EQ(OwnersOf(level->WinnableParts), (Names{"A1", "B", "C"}));
  EXPECT_EQ(OwnersOf(level->BlockAreas), Names{"B1"});
  EXPECT_EQ(OwnersOf(level->FailableItems), Names{"B"});
  EXPECT_EQ(OwnersOf(level->FluidComponents), Names{"A1"});
  // One rope, two arrays: initialised as an erasable, evaluated as a winnable.
  EXPECT_EQ(level->Erasables[2].get(), static_cast<IErasable*>(rope));
  // The rope is converted to the interface that the array holds, since the IErasable and IWinnable
  // parts of one object lie at different addresses. Index 1 is B, behind A1.
  EXPECT_EQ(level->WinnableParts[1].get(), static_cast<IWinnable*>(rope));
  // Lifeables start in array order, inactive ones too; erasables are left to the controller.
  EXPECT_EQ(calls, (Names{"A.Start", "C.Start"}));
}

// Says where the optional components sit and whether Init should pick them up. childActive is read
// only when onRoot is false.
struct OptionalPartCase {
  const char* name;
  bool onRoot;
  bool childActive;
  bool expectTaken;
};

class LevelDataOptionalParts : public LevelDataTest, public testing::WithParamInterface<OptionalPartCase> {};

TEST_P(LevelDataOptionalParts, HintControllerAndOverridesComeFromActiveObjectsFailPositionOnlyFromTheRoot) {
  const auto& p = GetParam();
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  // The inner Make runs first, so the chain is Level, Child, Deep and the holder lies two steps
  // below the root.
  auto* holder = p.onRoot ? root : Make("Deep", Make("Child", root));
  auto* hint = holder->AddComponent<PhysicHintController>();
  auto* overrides = holder->AddComponent<PhysicsOverrides>();
  auto* failPos = holder->AddComponent<OverrideFailImagePos>();
  // Child is switched off, not Deep. Deep keeps its own active flag, so this row shows that an
  // inactive ancestor is enough to rule out the components below it.
  if (!p.onRoot) holder->parent()->SetActive(p.childActive);

  level->Init(false);

  EXPECT_EQ(level->HasPhysicPuzzle(), p.expectTaken);
  EXPECT_EQ(level->PhysicHintController.get(), p.expectTaken ? hint : nullptr);
  EXPECT_EQ(level->PhysicsOverrides.get(), p.expectTaken ? overrides : nullptr);
  // This one follows onRoot and not expectTaken: for OnActiveDescendant the other two parts are
  // taken from Deep while the fail position stays null.
  EXPECT_EQ(level->_overrideFailImagePos.get(), p.onRoot ? failPos : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelDataOptionalParts,
                         testing::Values(OptionalPartCase{"OnRoot", true, true, true},
                                         OptionalPartCase{"OnActiveDescendant", false, true, true},
                                         OptionalPartCase{"OnInactiveDescendant", false, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelDataTest, FirstActiveHintControllerWinsAndADestroyedOneCountsAsAbsent) {
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  auto* off = Make("Off", root);
  off->AddComponent<PhysicHintController>();
  off->SetActive(false);
  auto* second = Make("On", root)->AddComponent<PhysicHintController>();
  level->Init(false);
  // Off comes first in the tree but is passed over because it is inactive.
  ASSERT_EQ(level->PhysicHintController.get(), second);

  // The stored reference does not keep the component alive. HasPhysicPuzzle turns false without
  // another Init, so its answer is not fixed when the level is initialised.
  engine::DestroyImmediate(second);
  EXPECT_FALSE(level->HasPhysicPuzzle());
}

TEST_F(LevelDataTest, TutorialLevelNotifiesItsTutorialActionsAfterStartingLifeables) {
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  Make("Life", root)->AddComponent<Lifeable>();
  auto* first = Make("First", root)->AddComponent<Action>();
  auto* second = Make("Second", root)->AddComponent<Action>();
  auto* other = Make("Other", root)->AddComponent<Action>();
  auto* tutorial = Make("Tutorial", root)->AddComponent<TutorialHandler>();
  // Second is listed before First although the tree has them the other way round, so the expected
  // calls show that the list decides the order. Other must stay silent when Init is given true.
  tutorial->HasTutorialActions = {second, first};
  tutorial->NoTutorialActions = {other};

  level->Init(true);
  EXPECT_EQ(calls, (Names{"Life.Start", "Second.Notify", "First.Notify"}));
}

TEST_F(LevelDataTest, LaterLevelOrInactiveHandlerNotifiesNothing) {
  for (bool handlerActive : {true, false}) {
    calls.clear();
    // The first round's level stays in the scene with its active handler. Init(true) in the second
    // round still notifies nothing, which shows that a handler belonging to another level is not
    // picked up.
    auto* root = Make("Level");
    auto* level = root->AddComponent<LevelData>();
    auto* action = Make("Act", root)->AddComponent<Action>();
    auto* holder = Make("Tutorial", root);
    auto* tutorial = holder->AddComponent<TutorialHandler>();
    tutorial->HasTutorialActions = {action};
    // The action is in both lists, so a Notify from either branch of the handler would show.
    tutorial->NoTutorialActions = {action};
    holder->SetActive(handlerActive);
    level->Init(!handlerActive);  // a later level with a live handler; a tutorial level with an off one
    EXPECT_EQ(calls, Names{}) << "handler active: " << handlerActive;
  }
}

TEST_F(LevelDataTest, HandleFalseNotifiesNoTutorialListAndSkipsMissingEntriesWithAnError) {
  auto* root = Make("Level");
  auto* gone = Make("Gone", root)->AddComponent<Action>();
  auto* kept = Make("Kept", root)->AddComponent<Action>();
  auto* tutorial = Make("Tutorial", root)->AddComponent<TutorialHandler>();
  // Slot 0 refers to a component destroyed after the list was filled, and slot 1 is null from the
  // start. Both count as missing: each logs an error with its index, and the loop goes on to Kept.
  tutorial->NoTutorialActions = {gone, nullptr, kept};
  engine::DestroyImmediate(gone->gameObject());

  engine::LogCapture log;
  tutorial->Handle(false);
  EXPECT_EQ(calls, Names{"Kept.Notify"});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Level/Tutorial: NoTutorialActions[0]", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("NoTutorialActions[1]", engine::LogLevel::Error));
}

TEST_F(LevelDataTest, EndEndsLifeablesInOrderThenDeactivatesTheRoot) {
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  Make("L1", root)->AddComponent<Lifeable>();
  Make("L2", root)->AddComponent<Lifeable>();
  level->Init(false);
  // Drops the two Start entries recorded by Init, so the comparison below covers End alone.
  calls.clear();

  level->End();
  EXPECT_EQ(calls, (Names{"L1.End", "L2.End"}));
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(LevelDataTest, ObjectsAddedAfterInitAreNotGathered) {
  auto* root = Make("Level");
  auto* level = root->AddComponent<LevelData>();
  Make("Mesh", root)->AddComponent<Erasable>();
  // Init takes the tree as it is at this moment; Piece is created afterwards and the array does
  // not grow.
  level->Init(false);
  Make("Piece", root)->AddComponent<Erasable>();
  EXPECT_EQ(OwnersOf(level->Erasables), Names{"Mesh"});
}

}  // namespace
