/*
 * Binds what the game scene resolves and then, in Start, creates the object that runs the frame
 * loop. InstallBindings keeps a pointer to the container for Start to hand to GameLoop, so it must
 * run first. Services that need constructor arguments are bound by factories, which resolve those
 * arguments when called; a service can therefore be bound before the ones it depends on. A missing
 * audio configuration, level list or gameplay set is replaced by a default object.
 */
#include "game/flow/game_scene_installer.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/di/container.h"
#include "game/flow/asset_provider.h"
#include "game/flow/game_environment.h"
#include "game/flow/game_loop.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/physics_controller.h"
#include "game/flow/remote_configs_service.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/fluid_renderer.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/analytics_service.h"
#include "game/services/audio_service.h"
#include "game/services/connection_service.h"
#include "game/services/hint_service.h"
#include "game/services/settings_service.h"
#include "game/services/vibration_service.h"
#include "game/services/vorlin_service.h"
#include "game/ui/debug_service.h"
#include "game/ui/hold_area_ui_controller.h"
#include "game/ui/ui.h"
#include "game/ui/win_effect_controller.h"

namespace Infrastructure {

using engine::di::Container;

void GameSceneInstaller::InstallBindings(Container& container) {
  container_ = &container;
  BindServices(container);
  BindLevelSequence(container);
  BindGameplayComponents(container);
  BindUIElements(container);
}

void GameSceneInstaller::BindServices(Container& c) {
  // VorlinService is bound only at the end of this method, which works because the lambda resolves
  // it when the service is made. LevelService is not bound in this method, so the container must
  // know it some other way.
  c.BindInterfacesAndSelf<HintService>().FromFactory([](Container& k) {
    return std::make_unique<HintService>(k.Resolve<LevelService>(), &k.Resolve<Ombrel::VorlinService>());
  });
  c.BindInterfacesAndSelf<Assets::AssetProvider>().FromFactory([](Container& k) {
    // The asset system pointer is null by default and is dereferenced below, so the application
    // must set it before the provider is made. The anchor address is passed even when it is empty,
    // so the provider's own default address does not apply here.
    GameEnvironment& env = k.Resolve<GameEnvironment>();
    return std::make_unique<Assets::AssetProvider>(*env.assets, env.anchorAddress);
  });
  c.BindInterfacesAndSelf<RemoteConfigsService>();
  // The preference store must be set as well: this factory and those of SettingsService and
  // MainLevelSequenceService dereference it.
  c.BindInterfacesAndSelf<ProgressService>().FromFactory([](Container& k) {
    return std::make_unique<ProgressService>(*k.Resolve<GameEnvironment>().preferences);
  });
  c.BindInterfacesAndSelf<AnalyticsService>().FromFactory([](Container& k) {
    return std::make_unique<AnalyticsService>(k.Resolve<LevelService>(), k.Resolve<ProgressService>());
  });
  c.BindInterfacesAndSelf<Ombrel::DebugService>();
  c.BindInterfacesAndSelf<SettingsService>().FromFactory([](Container& k) {
    return std::make_unique<SettingsService>(*k.Resolve<GameEnvironment>().preferences);
  });
  // Chosen at binding time and captured as a shared pointer, so the configuration stays alive for
  // as long as the factory is kept.
  std::shared_ptr<AudioConfig> audio = _audioConfig ? _audioConfig : std::make_shared<AudioConfig>();
  c.BindInterfacesAndSelf<AudioService>().FromFactory([audio](Container& k) {
    return std::make_unique<AudioService>(k.Resolve<LevelService>(), k.Resolve<SettingsService>(), *audio);
  });
  c.BindInterfacesAndSelf<VibrationService>().FromFactory([](Container& k) {
    return std::make_unique<VibrationService>(k.Resolve<LevelService>(), k.Resolve<SettingsService>());
  });
  // These three are components and cannot live without a game object, so they are bound to new
  // objects instead of being built by a plain factory.
  c.BindInterfacesAndSelf<PhysicsController>().FromNewComponentOnNewGameObject();
  c.BindInterfacesAndSelf<ConnectionService>().FromNewComponentOnNewGameObject();
  c.BindInterfacesAndSelf<Ombrel::VorlinService>().FromNewComponentOnNewGameObject();
}

void GameSceneInstaller::BindLevelSequence(Container& c) {
  std::shared_ptr<LevelSequence> sequence =
      mainLevelSequence ? mainLevelSequence : std::make_shared<LevelSequence>();
  if (sequence->LevelsCount() == 0)
    engine::Log::Error("GameSceneInstaller: the level list 'mainLevelSequence' is empty");
  c.BindInterfacesAndSelf<MainLevelSequenceService>().FromFactory([sequence](Container& k) {
    return std::make_unique<MainLevelSequenceService>(k.Resolve<RemoteConfigsService>(), *sequence,
                                                      k.Resolve<ProgressService>(),
                                                      *k.Resolve<GameEnvironment>().preferences);
  });
}

void GameSceneInstaller::BindGameplayComponents(Container& c) {
  engine::GameObject* holder = gameObject()->scene()->CreateGameObject("GameplayComponents");
  // Must live as long as the reference below, which points to it when no set was given. All its
  // templates are null, so the five bindings are then made with null templates.
  GameplayComponents none;
  const GameplayComponents& t = _gameplayComponents ? *_gameplayComponents : none;
  c.BindInterfacesAndSelf<ErasingDrawingController>().FromComponentInNewTemplate(t.ErasingController, holder);
  c.BindInterfacesAndSelf<ErasingRender>().FromComponentInNewTemplate(t.ErasingRender, holder);
  c.BindInterfacesAndSelf<FluidRenderer>().FromComponentInNewTemplate(t.FluidRenderer, holder);
  c.BindInterfacesAndSelf<HoldAreaUIController>().FromComponentInNewTemplate(t.HoldAreaCanvas, holder);
  c.BindInterfacesAndSelf<WinEffectController>().FromComponentInNewTemplate(t.WinEffectController, holder);
}

// Inside this class UI means the member, which hides the global type of the same name.
void GameSceneInstaller::BindUIElements(Container& c) { BindUI(c, UI); }

void GameSceneInstaller::Start() {
  engine::Time::SetTargetFrameRate(60);
  // Multi-touch is off by construction: the engine's pointer follows the first touch only.
  engine::GameObject* game = gameObject()->scene()->CreateGameObject("Game");
  GameLoop* loop = game->AddComponent<GameLoop>();
  // The game is created and its first level requested inside this call, so every binding it
  // resolves must already be in place.
  loop->Init(*container_);
}

}  // namespace Infrastructure
