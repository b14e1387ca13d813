#include "app/application.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/ad_screen.h"
#include "app/environment_installer.h"
#include "app/sdk_setup.h"
#include "app/settings.h"
#include "game/services/vorlin_app.h"
#include "game/ui/rate_us_popup.h"
#include "engine/assets/asset_system.h"
#include "engine/assets/scene_templates.h"
#include "engine/audio/audio_device.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/di/context.h"
#include "engine/engine_components.h"
#include "game/flow/game_environment.h"
#include "game/flow/project_installer.h"
#include "game/game_components.h"
#include "engine/prefs/preference_store.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/event_system.h"

namespace app {
namespace {

std::string ContentDir(const CommandLine& options) {
  return options.contentDir.empty() ? std::string(RUBOUT_DEFAULT_CONTENT_DIR) : options.contentDir;
}

double SecondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int RunApplication(const CommandLine& options) {
  const std::string contentDir = ContentDir(options);
  SettingsResult loaded = LoadSettings((std::filesystem::path(contentDir) / "settings.json").string());
  if (!loaded.error.empty()) engine::Log::Error("settings: " + loaded.error + "; using built-in defaults");
  const Settings& settings = loaded.settings;

  for (const auto& [name, layer] : settings.layers) engine::Layers::SetName(layer, name);
  RateUsPopup::SetStoreHost(settings.storeHost);
  // A polygon collider added to an object with a picture starts from the picture's outline.
  engine::PolygonCollider2D::SetOutlineProvider([](const engine::GameObject& go, engine::PolygonPaths& out) {
    auto* renderer = go.GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite()) return false;
    out = renderer->sprite()->Outline();
    return !out.empty();
  });

  std::uint64_t seed =
      options.seed ? *options.seed
      : settings.seed
          ? *settings.seed
          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);

  std::optional<engine::InputScript> script;
  if (!options.inputFile.empty()) {
    std::string error;
    script = engine::InputScript::Load(options.inputFile, &error);
    if (!script) {
      engine::Log::Error(error);
      return 2;
    }
  }

  if (options.headless) {
    // Headless runs draw offscreen and play into the dummy audio driver unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  engine::DisplayOptions displayOptions;
  displayOptions.headless = options.headless;
  displayOptions.window_width = settings.windowWidth;
  displayOptions.window_height = settings.windowHeight;
  displayOptions.title = settings.windowTitle;
  std::unique_ptr<engine::Display> display = engine::Display::Create(displayOptions);
  if (!display) {
    engine::Log::Error("no display could be opened; run with --headless (SDL_VIDEODRIVER=offscreen)");
    return 1;
  }

  // Every type content can name is known before the first template loads.
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  // Content paths resolve in the source folder, then in what the build made from it (textures, sounds).
  engine::AssetSystem assets({contentDir, RUBOUT_DEFAULT_BUILT_CONTENT_DIR});

  engine::Runtime::Options runtimeOptions;
  runtimeOptions.fixedClock = options.headless;
  engine::Runtime runtime(runtimeOptions);
  if (!options.headless) runtime.SetRealClock(SecondsNow);
  runtime.SetFixedDeltaTime(static_cast<float>(settings.fixedDeltaTime));
  runtime.SetTargetFrameRate(settings.targetFrameRate);
  // The device's preferences: --data-dir, else the settings' folder, else the user's data folder.
  std::string dataDir = !options.dataDir.empty()    ? options.dataDir
                        : !settings.dataDir.empty() ? settings.dataDir
                                                    : engine::PreferenceStore::DefaultDataDir().string();
  engine::PreferenceStore preferences = engine::PreferenceStore::Open(dataDir);

  // The application-wide container, kept for the whole run: what the app hands the game, and the
  // two hubs. Every scene's container resolves from it.
  Infrastructure::GameEnvironment environment{&preferences, &assets, settings.pingAddress, settings.anchorAddress};
  engine::GameObject* project = runtime.scene().CreateGameObject("ProjectContext");
  runtime.DontDestroyOnLoad(project);
  project->AddComponent<EnvironmentInstaller>(&environment);
  project->AddComponent<Ombrel::ProjectInstaller>();
  auto* projectContext = project->AddComponent<engine::di::Context>();
  projectContext->Install(nullptr);
  engine::UseSceneTemplates(runtime, assets, engine::di::TreePreparation(&projectContext->container()));

  // Silent channels follow the runtime's real clock, so headless runs repeat exactly.
  engine::AudioDevice audio({.silent = false, .clock = [] { return engine::Time::realtimeSinceStartup(); }});

  // Started before the first frame; updated first thing each frame so its calls carry that frame.
  std::unique_ptr<engine::PublisherSdk> sdk = MakePublisherSdk(options, settings, contentDir);

  AdScreen::Create(runtime.scene(), sdk.get());
  // The start-up scene shows the loading screen and loads the game scene.
  runtime.LoadSceneAsync("Loading");

  engine::SdlInput sdlInput(*display);
  bool adWasShowing = false;
  runtime.inputPhase = [&] {
    sdk->Update(runtime.frameCount(), runtime.realTime());
    engine::Input::BeginFrame();
    if (script) {
      script->Apply(engine::Time::frameCount());
    } else {
      sdlInput.Poll();
    }
    // An advertisement is modal: it takes every press and the game sees no pointer meanwhile. A finger
    // that was already down when the ad came up is lifted for the game, so its stroke ends cleanly.
    if (sdk->IsShowingAd()) {
      bool pressedNow = engine::Input::PointerDown();
      if (pressedNow) sdk->HandlePointerDown(engine::Input::PointerPosition());
      if (!adWasShowing && !pressedNow && engine::Input::PointerHeld()) {
        engine::Input::ReleaseInPlace();
      } else {
        engine::Input::Reset();
      }
      adWasShowing = true;
    } else {
      adWasShowing = false;
    }
  };
  // The user interface takes the pointer after the frame's continuations and draws over the cameras.
  runtime.uiEventsPhase = [] { engine::EventSystem::RunPhase(); };
  engine::CanvasRenderer::Install();
  runtime.renderPhase = [&] {
    engine::RenderSystem::RenderFrame();
    display->Present();
  };

  const bool limited = options.frames.has_value() || options.headless;
  const std::int64_t frameLimit = options.frames.value_or(settings.headlessFrames);
  for (std::int64_t i = 0; !limited || i < frameLimit; ++i) {
    double frameStart = SecondsNow();
    runtime.RunFrame();
    if (sdlInput.quitRequested()) break;
    if (!options.headless && runtime.targetFrameRate() > 0) {
      double budget = 1.0 / runtime.targetFrameRate();
      double spent = SecondsNow() - frameStart;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }

  bool shotFailed = !options.screenshotFile.empty() && !display->Screenshot(options.screenshotFile);
  VorlinApp::Shutdown();
  if (shotFailed) {
    engine::Log::Error("screenshot could not be written to " + options.screenshotFile);
    return 1;
  }
  return 0;
}

}  // namespace app
