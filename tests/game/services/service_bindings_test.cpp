/*
 * Builds the game's services through two nested containers and plays one short level through them,
 * to show that the bindings alone are enough to get working services. The level hub lives in the
 * app container, and the scene container, its child, resolves the hub from there for its own
 * services. After the build the test replaces the echo, then goes through a start, a granted hint,
 * a win and the move to the next level. Effects are read from the hub's events, the haptics count
 * and the SDK's log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/haptics.h"
#include "engine/di/container.h"
#include "engine/prefs/preference_store.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/analytics_service.h"
#include "game/services/audio_service.h"
#include "game/services/connection_service.h"
#include "game/services/hint_service.h"
#include "game/services/service_components.h"
#include "game/services/settings_service.h"
#include "game/services/vibration_service.h"
#include "game/services/vorlin_service.h"
#include "tests/game/services/ad_world.h"

namespace {

using engine::di::Container;
using Infrastructure::LevelService;
using Infrastructure::ProgressService;

// The services bound the way the game scene binds them: the hint service first although it takes
// the wrapper, the two components on objects of their own, injected before they wake.
TEST(ServiceBindingsTest, TheSceneBindingsMakeInjectAndInitialiseEveryService) {
  RegisterServiceComponents();
  rubout_test::TempDir dir;
  engine::Runtime rt;
  engine::SdkConfig config = engine::SdkConfig::Defaults();
  config.placements["ad_rewarded_hint"] = rubout_test::Placement(rubout_test::kAlways, 1);
  rubout_test::GameSdk sdk(rt, config);
  // Two factories capture this store by reference, so it is declared before the containers and
  // destroyed after them.
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(dir.path());

  Container app;
  app.BindInterfacesAndSelf<LevelService>();
  app.Build();
  // The child refers to its parent, so app is declared first and outlives scene.
  Container scene(&app);
  // VorlinService is bound only further down, so this factory must not run before Build(); by then
  // each binding it resolves is known.
  scene.BindInterfacesAndSelf<HintService>().FromFactory([](Container& c) {
    return std::make_unique<HintService>(c.Resolve<LevelService>(), &c.Resolve<Ombrel::VorlinService>());
  });
  scene.BindInterfacesAndSelf<ProgressService>().FromFactory(
      [&prefs](Container&) { return std::make_unique<ProgressService>(prefs); });
  scene.BindInterfacesAndSelf<AnalyticsService>().FromFactory([](Container& c) {
    return std::make_unique<AnalyticsService>(c.Resolve<LevelService>(), c.Resolve<ProgressService>());
  });
  scene.BindInterfacesAndSelf<SettingsService>().FromFactory(
      [&prefs](Container&) { return std::make_unique<SettingsService>(prefs); });
  scene.BindInterfacesAndSelf<AudioService>().FromFactory([](Container& c) {
    return std::make_unique<AudioService>(c.Resolve<LevelService>(), c.Resolve<SettingsService>(),
                                          AudioConfig{});
  });
  scene.BindInterfacesAndSelf<VibrationService>().FromFactory([](Container& c) {
    return std::make_unique<VibrationService>(c.Resolve<LevelService>(), c.Resolve<SettingsService>());
  });
  scene.BindInterfacesAndSelf<ConnectionService>().FromNewComponentOnNewGameObject();
  scene.BindInterfacesAndSelf<Ombrel::VorlinService>().FromNewComponentOnNewGameObject();
  scene.Build();

  // Nothing has been resolved by the test yet, so these objects exist because Build() creates the
  // bound services itself.
  EXPECT_NE(rt.scene().Find("ConnectionService"), nullptr);
  EXPECT_NE(rt.scene().Find("VorlinService"), nullptr);
  EXPECT_NE(rt.scene().Find("Sounds And Music/MusicSource"), nullptr);

  auto echo = std::make_shared<rubout_test::EchoScript>();
  // Replaced before the first request, so the connectivity check uses the scripted echo, which by
  // default replies at once, and no real packet is sent.
  scene.Resolve<ConnectionService>().SetEchoStarter(rubout_test::FakeEcho(echo, rt));
  LevelService& hub = app.Resolve<LevelService>();
  HintService& hints = scene.Resolve<HintService>();
  int restarts = 0;
  int nextLevels = 0;
  hub.OnRestartCalled.Subscribe([&] { ++restarts; });
  hub.OnNextLevelCalled.Subscribe([&] { ++nextLevels; });
  engine::Haptics::ResetCount();

  rt.RunFrames(1);
  hub.OnLevelStarted.Raise();
  std::optional<bool> earned;
  hints.RequestHint([&](bool r) { earned = r; });
  // The ad stays open for one second, 60 frames, and the connectivity answer comes first, so 120
  // frames leave room for both.
  rt.RunFrames(120);
  EXPECT_EQ(earned, true);
  // A granted hint restarts the level through the hub.
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(hints.IsHintActive());

  hub.LevelWon();
  EXPECT_FALSE(hints.IsHintActive());
  // The test never touches VibrationService or AnalyticsService itself, so the pulse here and the
  // logged calls below show that the container initialized them.
  EXPECT_EQ(engine::Haptics::LightImpactCount(), 1);
  hub.NextLevelCalled();  // shown level 1: no interstitial, the next level comes at once
  EXPECT_EQ(nextLevels, 1);
  // The hint's restart adds no start to the log: OnLevelStarted was raised just once, by hand.
  EXPECT_EQ(sdk.Count("level_started"), 1);
  EXPECT_EQ(sdk.Count("level_completed"), 1);
}

}  // namespace
