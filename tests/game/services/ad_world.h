/*
 * Gives advertising tests a ready scene in which a hint request can run from button to callback.
 * The helper functions describe how a placement behaves, and that configuration goes to the
 * simulated SDK when an AdWorld is built. The constructor then links connection, ad and hint
 * services through one level hub and attaches recorders to their events. A test sets
 * `reachability` or `echo`, calls RequestHint and compares `seen` and `callbackFrame`.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/connection_service.h"
#include "game/services/hint_service.h"
#include "game/services/vorlin_service.h"
#include "tests/game/services/services_harness.h"
#include "tests/support/temp_dir.h"

namespace rubout_test {

// The defaults describe an ad that shows properly and earns its reward, so a test spells out only
// what differs from that.
inline engine::PlacementConfig Placement(engine::AdAvailability availability, double adSeconds,
                                         bool showFails = false,
                                         engine::RewardOutcome reward = engine::RewardOutcome::Earned) {
  engine::PlacementConfig p;
  p.availability = availability;
  p.adSeconds = adSeconds;
  p.showFails = showFails;
  p.reward = reward;
  return p;
}

// The second value is the delay in seconds used with AfterSeconds, and is left at 0 for the two
// fixed modes.
inline const engine::AdAvailability kAlways{engine::AdAvailability::Mode::Always, 0};
inline const engine::AdAvailability kNever{engine::AdAvailability::Mode::Never, 0};
inline engine::AdAvailability AfterSeconds(double s) {
  return {engine::AdAvailability::Mode::AfterSeconds, s};
}

// The advertising side of the game scene, wired and initialised in the game's binding order, on
// the simulated SDK and a scripted echo. `seen` records what the player would notice.
class AdWorld {
 public:
  // Members are built in the order they are declared below, not as listed here: the directory and
  // the runtime must exist before the SDK and the preferences that use them.
  explicit AdWorld(engine::SdkConfig config)
      : sdk(rt, std::move(config)), prefs(engine::PreferenceStore::Open(dir.path())), progress(prefs) {
    // As in the game: what a frame changed is saved at its end.
    rt.endOfFramePhase = [this] { prefs.SaveNewChanges(); };
    connection = rt.scene().CreateGameObject("ConnectionService")->AddComponent<ConnectionService>();
    connection->SetEchoStarter(FakeEcho(echo, rt));
    // Reads the member on each query, so a test can change the network state midway. Like the
    // other handlers it captures this, so an AdWorld must not be copied or moved.
    connection->SetReachabilityQuery([this] { return reachability; });
    vorlin = rt.scene().CreateGameObject("VorlinService")->AddComponent<Ombrel::VorlinService>();
    vorlin->Construct(connection, hub, progress);
    // The hint service is given the ad service, so that one has to be created and constructed
    // first.
    hints = std::make_unique<HintService>(hub, vorlin);

    // Hints are initialised ahead of the ad service. Keep this order, since it decides which of
    // them gets to subscribe first.
    hints->Initialize();
    vorlin->Initialize();

    // Recorders are attached after both Initialize calls, so events raised during start-up do not
    // appear in `seen`.
    connection->OnNoConnectionCalled += [this] { Note("no-connection"); };
    connection->OnBadConnectionCalled += [this] { Note("bad-connection"); };
    hub.OnResetDataBetweenLevels.Subscribe([this] { Note("reset"); });
    hub.OnRestartInterstitialCalled.Subscribe([this] { Note("restart-interstitial"); });
    hub.OnRestartCalled.Subscribe([this] { Note("restart"); });
    hints->OnPreHintActivated.Subscribe([this] { Note("pre-hint"); });
    hints->OnHintActivated.Subscribe([this] { Note("hint"); });
  }

  // What the hint button would pass.
  void RequestHint() {
    hints->RequestHint([this](bool result) {
      // Keeps the frame of the latest callback, so a test can tell an answer within the same frame
      // from a later one. A granted hint may read "callback true (hint)" if the hint is already
      // active at that moment.
      callbackFrame = rt.frameCount();
      Note(std::string("callback ") + (result ? "true" : "false"));
    });
  }

  // Marks each note with " (hint)" while a hint is active.
  void Note(const std::string& what) { seen.push_back(what + (hints->IsHintActive() ? " (hint)" : "")); }

  // Declared first and so destroyed last: the preferences stored in this directory are closed
  // before it goes away.
  TempDir dir;
  engine::Runtime rt;
  GameSdk sdk;
  engine::PreferenceStore prefs;
  Infrastructure::ProgressService progress;
  Infrastructure::LevelService hub;
  std::shared_ptr<EchoScript> echo = std::make_shared<EchoScript>();
  engine::NetworkReachability reachability = engine::NetworkReachability::ViaLocalNetwork;
  // Both are components in the scene of `rt` and are not owned here. They stay null until the
  // constructor body creates them.
  ConnectionService* connection = nullptr;
  Ombrel::VorlinService* vorlin = nullptr;
  std::unique_ptr<HintService> hints;
  std::vector<std::string> seen;
  // Stays at -1 until a hint callback has arrived.
  std::int64_t callbackFrame = -1;
};

}  // namespace rubout_test
