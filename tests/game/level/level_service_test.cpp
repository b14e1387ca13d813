/*
 * Verifies which events LevelService sends out for each call and in what order. The fixture
 * records event names in `seen`, and a table of single calls compares that record with the full
 * expected sequence, so an extra event fails as surely as a missing one. The remaining tests cover
 * what a single call cannot show: a held continuation, handlers that unsubscribe or raise again
 * while running, a level that loses its hint controller, and combined unload handlers. Many of
 * them use a local hub with their own `calls` list, so that the fixture's recorder stays out of
 * the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/flow/level_data.h"
#include "game/flow/physic_hint_controller.h"
#include "game/level/level_service.h"

namespace {

using Infrastructure::LevelData;
using Infrastructure::LevelService;
using Names = std::vector<std::string>;

// Subscribes one recorder to every event of the hub, so a test sees exactly what a raise sent out.
class LevelServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Makes one recording handler per event. It keeps only the name pointer, which is fine for
    // string literals because they live as long as the program.
    auto note = [this](const char* name) { return [this, name] { seen.push_back(name); }; };
    hub.OnAllLevelsUnloaded += note("AllLevelsUnloaded");
    hub.OnLevelTaskUpdated.Subscribe(
        [this](const std::string& task) { seen.push_back("LevelTaskUpdated:" + task); });
    // OnNextLevelInterstitialCalled is deliberately left without a handler in this fixture: the
    // table row for NextLevelCalled expects silence, and the continuation test attaches its own.
    hub.OnRestartInterstitialCalled.Subscribe(note("RestartInterstitialCalled"));
    hub.OnRestartCalled.Subscribe(note("RestartCalled"));
    hub.OnNextLevelCalled.Subscribe(note("NextLevelCalled"));
    hub.OnResetDataBetweenLevels.Subscribe(note("ResetDataBetweenLevels"));
    hub.OnLevelStarted.Subscribe(note("LevelStarted"));
    hub.OnPhysicLevelStarted.Subscribe(note("PhysicLevelStarted"));
    hub.OnPreLevelWon.Subscribe(note("PreLevelWon"));
    hub.OnLevelWon.Subscribe(note("LevelWon"));
    hub.OnPostLevelWon.Subscribe(note("PostLevelWon"));
    hub.OnLevelFailed.Subscribe(note("LevelFailed"));

    plainLevel = rt.scene().CreateGameObject("Plain")->AddComponent<LevelData>();
    auto* physicRoot = rt.scene().CreateGameObject("Physic");
    physicLevel = physicRoot->AddComponent<LevelData>();
    // The hint controller on a child object is the one difference between the two levels, and it
    // is what makes StartLevel also raise PhysicLevelStarted. It is in place before Init runs.
    rt.scene().CreateGameObject("Hint", physicRoot)->AddComponent<PhysicHintController>();
    physicLevel->Init(false);
    plainLevel->Init(false);
  }

  engine::Runtime rt;
  LevelService hub;
  Names seen;
  // Both point at components that live in the scene of `rt`, so they are valid only while the
  // fixture exists.
  LevelData* plainLevel = nullptr;
  LevelData* physicLevel = nullptr;
};

// One call on the hub and everything it must raise. The levels arrive as arguments because the
// table is built before any fixture, so a row has no level to hold yet.
struct RaiseCase {
  const char* name;
  std::function<void(LevelService&, LevelData& plain, LevelData& physic)> raise;
  Names expected;
};

// Adds the parameter to the existing fixture, so each row starts with a new hub, an empty record
// and both levels.
class LevelServiceRaiseOrder : public LevelServiceTest, public testing::WithParamInterface<RaiseCase> {};

TEST_P(LevelServiceRaiseOrder, RaisesExactlyThisSequence) {
  GetParam().raise(hub, *plainLevel, *physicLevel);
  EXPECT_EQ(seen, GetParam().expected);
}

// The data reset comes first in both restart and next level, so handlers of the later events find
// it already done. With an interstitial, its event falls between the reset and the restart: reset,
// interstitial, restart.
INSTANTIATE_TEST_SUITE_P(
    Hub, LevelServiceRaiseOrder,
    testing::Values(
        RaiseCase{"RestartWithoutInterstitial",
                  [](LevelService& h, auto&, auto&) { h.RestartCalled(false); },
                  {"ResetDataBetweenLevels", "RestartCalled"}},
        RaiseCase{"RestartWithInterstitial",
                  [](LevelService& h, auto&, auto&) { h.RestartCalled(true); },
                  {"ResetDataBetweenLevels", "RestartInterstitialCalled", "RestartCalled"}},
        RaiseCase{"NextLevelActions",
                  [](LevelService& h, auto&, auto&) { h.NextLevelActions(); },
                  {"ResetDataBetweenLevels", "NextLevelCalled"}},
        RaiseCase{"Won",
                  [](LevelService& h, auto&, auto&) { h.LevelWon(); },
                  {"PreLevelWon", "LevelWon", "PostLevelWon"}},
        RaiseCase{"Failed", [](LevelService& h, auto&, auto&) { h.LevelFailed(); }, {"LevelFailed"}},
        RaiseCase{"StartPlainLevel",
                  [](LevelService& h, LevelData& plain, auto&) { h.StartLevel(plain); },
                  {"LevelStarted"}},
        RaiseCase{"StartPhysicLevel",
                  [](LevelService& h, auto&, LevelData& physic) { h.StartLevel(physic); },
                  {"LevelStarted", "PhysicLevelStarted"}},
        RaiseCase{"TaskText",
                  [](LevelService& h, auto&, auto&) { h.LevelTaskUpdated("Erase the lid"); },
                  {"LevelTaskUpdated:Erase the lid"}},
        RaiseCase{
            "UnloadAll", [](LevelService& h, auto&, auto&) { h.UnloadAllLevels(); }, {"AllLevelsUnloaded"}},
        // Without an interstitial handler the next level never starts.
        RaiseCase{"NextLevelWithoutInterstitialHandler",
                  [](LevelService& h, auto&, auto&) { h.NextLevelCalled(); },
                  {}}),
    [](const testing::TestParamInfo<RaiseCase>& info) { return info.param.name; });

// The handler receives the rest of the transition as a continuation and decides when it runs.
// Until then neither the reset nor the next-level event may go out.
TEST_F(LevelServiceTest, NextLevelWaitsForTheContinuationAndEachRunRaisesAgain) {
  LevelService::Continuation held;
  hub.OnNextLevelInterstitialCalled.Subscribe([&](LevelService::Continuation next) {
    seen.push_back("NextLevelInterstitialCalled");
    held = std::move(next);
  });

  hub.NextLevelCalled();
  EXPECT_EQ(seen, Names{"NextLevelInterstitialCalled"});
  // Stops the test if no continuation was handed over, since the next step calls it.
  ASSERT_TRUE(held);

  held();
  EXPECT_EQ(seen, (Names{"NextLevelInterstitialCalled", "ResetDataBetweenLevels", "NextLevelCalled"}));
  // The continuation is not used up by its first run. The second adds another reset and next-level
  // pair, so the record grows from 3 entries to 5.
  held();
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(LevelServiceTest, WonEventsAreRaisedWhateverHasHandlers) {
  LevelService bare;
  int won = 0;
  // Only the middle one of the three win events has a handler here, so the empty one raised before
  // it must not cut the sequence short.
  bare.OnLevelWon.Subscribe([&] { ++won; });
  bare.LevelWon();
  EXPECT_EQ(won, 1);
  // A bare hub with no handler at all is silent, never a crash.
  LevelService empty;
  empty.LevelWon();
  empty.RestartCalled(true);
  empty.UnloadAllLevels();
  empty.StartLevel(*physicLevel);
}

TEST_F(LevelServiceTest, HandlerUnsubscribingItselfDuringStartDoesNotStopTheOthers) {
  LevelService h;
  Names calls;
  // Declared ahead of the subscription because the handler captures it by reference. By the time
  // the event is raised it holds the real token.
  engine::EventToken loadingScreen = 0;
  loadingScreen = h.OnLevelStarted.Subscribe([&] {
    calls.push_back("loading");
    h.OnLevelStarted.Unsubscribe(loadingScreen);
  });
  h.OnLevelStarted.Subscribe([&] { calls.push_back("label"); });
  h.OnLevelStarted.Subscribe([&] { calls.push_back("controller"); });

  h.StartLevel(*plainLevel);
  // The first start calls all three handlers although the first of them removes itself midway. The
  // second start calls only the remaining two, which gives five entries in total.
  h.StartLevel(*plainLevel);
  EXPECT_EQ(calls, (Names{"loading", "label", "controller", "label", "controller"}));
}

TEST_F(LevelServiceTest, NestedRaiseRunsToTheEndInsideItsHandler) {
  // A restart whose level is cached starts inside the restart handler, before later handlers run.
  LevelService h;
  Names calls;
  h.OnResetDataBetweenLevels.Subscribe([&] { calls.push_back("reset"); });
  // Raises two further events on the same hub while its own event is still being delivered, so
  // delivery has to tolerate re-entry.
  h.OnRestartCalled.Subscribe([&] {
    calls.push_back("controller.restart");
    h.LevelTaskUpdated("task");
    h.StartLevel(*physicLevel);
  });
  // Subscribed after the nesting handler, so it runs only once the inner task and start events
  // have finished. Queued delivery would put it before them and fail the comparison.
  h.OnRestartCalled.Subscribe([&] { calls.push_back("late.restart"); });
  h.OnLevelTaskUpdated.Subscribe([&](const std::string& t) { calls.push_back("task:" + t); });
  h.OnLevelStarted.Subscribe([&] { calls.push_back("started"); });
  h.OnPhysicLevelStarted.Subscribe([&] { calls.push_back("physic"); });

  h.RestartCalled(false);
  EXPECT_EQ(calls, (Names{"reset", "controller.restart", "task:task", "started", "physic", "late.restart"}));
}

TEST_F(LevelServiceTest, DestroyedHintControllerMakesAPlainLevel) {
  // Immediate destruction removes the child before the next statement. The level was initialised
  // with its controller, so the result shows that StartLevel goes by the state at the time of the
  // call.
  engine::DestroyImmediate(physicLevel->gameObject()->Find("Hint"));
  hub.StartLevel(*physicLevel);
  EXPECT_EQ(seen, Names{"LevelStarted"});
}

TEST_F(LevelServiceTest, UnloadCallsEveryCombinedHandlerAndAReplacementDropsThem) {
  LevelService h;
  Names calls;
  // With nothing assigned yet, unloading must do nothing and leave no entry.
  h.UnloadAllLevels();
  h.OnAllLevelsUnloaded += [&] { calls.push_back("factory.CleanAll"); };
  h.OnAllLevelsUnloaded += [&] { calls.push_back("second"); };
  h.UnloadAllLevels();
  // Plain assignment discards both handlers added with +=, so the last unload adds just one entry.
  h.OnAllLevelsUnloaded = [&] { calls.push_back("replaced"); };
  h.UnloadAllLevels();
  EXPECT_EQ(calls, (Names{"factory.CleanAll", "second", "replaced"}));
}

}  // namespace
