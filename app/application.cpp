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
#include "engine/assets/asset_system.h"
#include "engine/assets/scene_templates.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_device.h"
#include "engine/core/frame_timers.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/di/context.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/prefs/data_folder_lock.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/event_system.h"
#include "game/flow/game_environment.h"
#include "game/flow/project_installer.h"
#include "game/game_components.h"
#include "game/services/vorlin_app.h"
#include "game/ui/rate_us_popup.h"

namespace app {
namespace {

std::string ContentDir(const CommandLine& options) {
  return options.contentDir.empty() ? std::string(RUBOUT_DEFAULT_CONTENT_DIR) : options.contentDir;
}

// Why the content folder cannot be used, or empty.
std::string ContentDirProblem(const std::string& dir) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  if (!std::filesystem::exists(status)) return "not found";
  if (!std::filesystem::is_directory(status)) return "is not a directory";
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return "cannot be read: " + ec.message();
  return "";
}

constexpr const char* kProjectContextPath = "project_context.json";

double SecondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The application-wide installer is content (its debug flag is switched there, without a
// rebuild); a missing or broken file leaves a plain installer, debug off.
engine::GameObject* MakeProjectContext(engine::Runtime& runtime, engine::AssetSystem& assets) {
  std::vector<std::string> errors;
  auto t = assets.Load<engine::Template>(engine::AssetRef::FromPath(kProjectContextPath), errors);
  engine::GameObject* project = nullptr;
  if (t && (project = t->Instantiate()) && !project->GetComponent<Ombrel::ProjectInstaller>()) {
    errors.push_back(std::string(kProjectContextPath) + ": the root object has no ProjectInstaller");
    engine::DestroyImmediate(project);
    project = nullptr;
  }
  for (const std::string& e : errors) engine::Log::Error(e);
  if (project) return project;
  engine::Log::Error(std::string("using a ProjectInstaller with IsDebug off instead of ") +
                     kProjectContextPath);
  project = runtime.scene().CreateGameObject("ProjectContext");
  project->AddComponent<Ombrel::ProjectInstaller>();
  return project;
}

}  // namespace

struct Application::State {
  CommandLine options;
  Settings settings;
  std::optional<engine::InputScript> script;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::AssetSystem> assets;
  std::unique_ptr<engine::Runtime> runtime;
  // Released after the preferences' last save.
  std::unique_ptr<engine::DataFolderLock> dataLock;
  std::unique_ptr<engine::PreferenceStore> preferences;
  std::unique_ptr<Infrastructure::GameEnvironment> environment;
  engine::di::Context* projectContext = nullptr;
  std::unique_ptr<engine::AudioDevice> audio;
  std::unique_ptr<engine::PublisherSdk> sdk;
  std::unique_ptr<engine::SdlInput> sdlInput;
  bool adWasShowing = false;
  bool started = false;
  float headlessScale = 1;
  std::function<void(std::int64_t)> pointerSource;
};

Application::Application(const CommandLine& options) : state_(std::make_unique<State>()) {
  state_->options = options;
}

Application::~Application() {
  // The members go in the reverse of their order in State, as the locals of a plain run would.
  if (state_->started) VorlinApp::Shutdown();
  state_.reset();
  // What Start set for the whole process goes back to its defaults, so a run started after this one
  // in the same process begins as the first did.
  engine::Layers::ResetNames();
  engine::PolygonCollider2D::SetOutlineProvider(nullptr);
  engine::RenderSystem::SetCanvasHook(nullptr);
  RateUsPopup::SetStoreHost(RateUsPopup::DefaultStoreHost);
}

void Application::SetHeadlessScale(float scale) { state_->headlessScale = scale; }

void Application::SetPointerSource(std::function<void(std::int64_t frame)> source) {
  state_->pointerSource = std::move(source);
}

int Application::Start() {
  State& s = *state_;
  const CommandLine& options = s.options;
  // The pointer outlives a run; one started after another in this process begins with no finger down.
  engine::Input::Reset();
  const std::string contentDir = ContentDir(options);
  // Without its content the game would start to an empty screen and report success.
  if (std::string problem = ContentDirProblem(contentDir); !problem.empty()) {
    engine::Log::Error("content folder " + contentDir + ": " + problem);
    return 2;
  }
  SettingsResult loaded = LoadSettings((std::filesystem::path(contentDir) / "settings.json").string());
  if (!loaded.error.empty()) engine::Log::Error("settings: " + loaded.error + "; using built-in defaults");
  s.settings = loaded.settings;
  const Settings& settings = s.settings;

  for (const auto& [name, layer] : settings.layers) engine::Layers::SetName(layer, name);
  RateUsPopup::SetStoreHost(settings.storeHost);
  // A polygon collider added to an object with a picture starts from the picture's outline.
  engine::PolygonCollider2D::SetOutlineProvider([](const engine::GameObject& go, engine::PolygonPaths& out) {
    auto* renderer = go.GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite()) return false;
    out = renderer->sprite()->Outline();
    return !out.empty();
  });

  // The device's preferences: --data-dir, else the settings' folder, else the user's data folder.
  // One game per folder, or the last writer would drop the other's progress.
  std::string dataDir = !options.dataDir.empty()    ? options.dataDir
                        : !settings.dataDir.empty() ? settings.dataDir
                                                    : engine::PreferenceStore::DefaultDataDir().string();
  s.dataLock = std::make_unique<engine::DataFolderLock>(dataDir);
  if (s.dataLock->status() == engine::DataFolderLock::Status::HeldElsewhere) {
    engine::Log::Error(s.dataLock->error() + "; close that game or give another --data-dir");
    return 2;
  }
  if (s.dataLock->status() == engine::DataFolderLock::Status::Failed) {
    engine::Log::Warning(s.dataLock->error() + "; running without the lock");
  }

  std::uint64_t seed =
      options.seed ? *options.seed
      : settings.seed
          ? *settings.seed
          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);

  if (!options.inputFile.empty()) {
    std::string error;
    s.script = engine::InputScript::Load(options.inputFile, &error);
    if (!s.script) {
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
  displayOptions.headless_scale = s.headlessScale;
  displayOptions.window_width = settings.windowWidth;
  displayOptions.window_height = settings.windowHeight;
  displayOptions.title = settings.windowTitle;
  s.display = engine::Display::Create(displayOptions);
  if (!s.display) {
    engine::Log::Error("no display could be opened; run with --headless (SDL_VIDEODRIVER=offscreen)");
    return 1;
  }

  // Every type content can name is known before the first template loads.
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  // Content paths resolve in the source folder, then in what the build made from it (textures, sounds).
  s.assets = std::make_unique<engine::AssetSystem>(
      std::vector<std::filesystem::path>{contentDir, RUBOUT_DEFAULT_BUILT_CONTENT_DIR});

  engine::Runtime::Options runtimeOptions;
  runtimeOptions.fixedClock = options.headless;
  s.runtime = std::make_unique<engine::Runtime>(runtimeOptions);
  engine::Runtime& runtime = *s.runtime;
  if (!options.headless) runtime.SetRealClock(SecondsNow);
  runtime.SetFixedDeltaTime(static_cast<float>(settings.fixedDeltaTime));
  runtime.SetTargetFrameRate(settings.targetFrameRate);
  s.preferences = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::Open(dataDir));
  // What a frame changes reaches the disk in one save, after the frame has done all its work.
  runtime.endOfFramePhase = [this] { state_->preferences->SaveNewChanges(); };

  // The application-wide container, kept for the whole run: what the app hands the game, and the
  // two hubs. Every scene's container resolves from it.
  s.environment = std::make_unique<Infrastructure::GameEnvironment>(Infrastructure::GameEnvironment{
      s.preferences.get(), s.assets.get(), settings.pingAddress, settings.anchorAddress});
  engine::GameObject* project = MakeProjectContext(runtime, *s.assets);
  runtime.DontDestroyOnLoad(project);
  project->AddComponent<EnvironmentInstaller>(s.environment.get());
  s.projectContext = project->AddComponent<engine::di::Context>();
  s.projectContext->Install(nullptr);
  engine::UseSceneTemplates(runtime, *s.assets, engine::di::TreePreparation(&s.projectContext->container()));

  // Silent channels follow the runtime's real clock, so headless runs repeat exactly.
  s.audio = std::make_unique<engine::AudioDevice>(engine::AudioDeviceOptions{
      .silent = false, .clock = [] { return engine::Time::realtimeSinceStartup(); }});

  // Started before the first frame; updated first thing each frame so its calls carry that frame.
  s.sdk = MakePublisherSdk(options, settings, contentDir);
  if (!s.sdk) return 2;
  s.started = true;

  AdScreen::Create(runtime.scene(), s.sdk.get());
  // The start-up scene shows the loading screen and loads the game scene.
  runtime.LoadSceneAsync("Loading");

  s.sdlInput = std::make_unique<engine::SdlInput>(*s.display);
  runtime.inputPhase = [this] {
    State& st = *state_;
    st.sdk->Update(st.runtime->frameCount(), st.runtime->realTime());
    engine::Input::BeginFrame();
    if (st.pointerSource) {
      st.pointerSource(engine::Time::frameCount());
    } else if (st.script) {
      st.script->Apply(engine::Time::frameCount());
    } else {
      st.sdlInput->Poll();
    }
    // An advertisement is modal: it takes every press and the game sees no pointer meanwhile. A finger
    // that was already down when the ad came up is lifted for the game, so its stroke ends cleanly.
    if (st.sdk->IsShowingAd()) {
      bool pressedNow = engine::Input::PointerDown();
      if (pressedNow) st.sdk->HandlePointerDown(engine::Input::PointerPosition());
      if (!st.adWasShowing && !pressedNow && engine::Input::PointerHeld()) {
        engine::Input::ReleaseInPlace();
      } else {
        engine::Input::Reset();
      }
      st.adWasShowing = true;
    } else {
      st.adWasShowing = false;
    }
  };
  // The user interface takes the pointer after the frame's continuations and draws over the cameras.
  runtime.uiEventsPhase = [] { engine::EventSystem::RunPhase(); };
  engine::CanvasRenderer::Install();
  runtime.renderPhase = [this] {
    engine::RenderSystem::RenderFrame();
    // Nobody sees a headless window: presenting would only copy the frame into it. The screenshot
    // reads the logical screen itself.
    if (state_->display->IsHeadless()) return;
    engine::FrameTimers::Scope pass("render: present");
    state_->display->Present();
  };
  return 0;
}

void Application::RunFrame() {
  State& s = *state_;
  double frameStart = SecondsNow();
  s.runtime->RunFrame();
  if (!s.options.headless && s.runtime->targetFrameRate() > 0) {
    double budget = 1.0 / s.runtime->targetFrameRate();
    double spent = SecondsNow() - frameStart;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

bool Application::frameLimited() const {
  return state_->options.frames.has_value() || state_->options.headless;
}

std::int64_t Application::frameLimit() const {
  return state_->options.frames.value_or(state_->settings.headlessFrames);
}

bool Application::quitRequested() const { return state_->sdlInput && state_->sdlInput->quitRequested(); }

int Application::Finish() {
  State& s = *state_;
  const std::string& file = s.options.screenshotFile;
  bool shotFailed = !file.empty() && !s.display->Screenshot(file);
  if (s.started) VorlinApp::Shutdown();
  s.started = false;
  if (s.preferences) s.preferences->Save();
  if (shotFailed) {
    engine::Log::Error("screenshot could not be written to " + file);
    return 1;
  }
  if (s.sdk && s.sdk->CallLog().WriteFailed()) {
    engine::Log::Error("the SDK log " + s.options.sdkLogFile + " is incomplete: a write to it failed");
    return 1;
  }
  return 0;
}

engine::Runtime& Application::runtime() { return *state_->runtime; }

engine::di::Container& Application::projectContainer() { return state_->projectContext->container(); }

int RunApplication(const CommandLine& options) {
  Application application(options);
  if (int code = application.Start(); code != 0) return code;
  const bool limited = application.frameLimited();
  const std::int64_t limit = application.frameLimit();
  for (std::int64_t i = 0; !limited || i < limit; ++i) {
    application.RunFrame();
    if (application.quitRequested()) break;
  }
  return application.Finish();
}

}  // namespace app
