#include "app/application.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "app/sdk_setup.h"
#include "app/settings.h"
#include "engine/audio/audio_device.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace app {
namespace {

std::string ContentDir(const CommandLine& options) {
  return options.contentDir.empty() ? std::string(RUBOUT_DEFAULT_CONTENT_DIR) : options.contentDir;
}

}  // namespace

int RunApplication(const CommandLine& options) {
  const std::string contentDir = ContentDir(options);
  SettingsResult loaded = LoadSettings((std::filesystem::path(contentDir) / "settings.json").string());
  if (!loaded.error.empty()) engine::Log::Error("settings: " + loaded.error + "; using built-in defaults");
  const Settings& settings = loaded.settings;

  for (const auto& [name, layer] : settings.layers) engine::Layers::SetName(layer, name);

  std::uint64_t seed = options.seed ? *options.seed
                       : settings.seed
                           ? *settings.seed
                           : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);

  engine::Runtime runtime;
  // Silent channels follow the runtime's real clock, so headless runs repeat exactly.
  engine::AudioDevice audio({.silent = false, .clock = [] { return engine::Time::realtimeSinceStartup(); }});
  runtime.SetFixedDeltaTime(static_cast<float>(settings.fixedDeltaTime));
  runtime.SetTargetFrameRate(settings.targetFrameRate);

  // Started before the first frame; updated first thing each frame so its calls carry that frame.
  std::unique_ptr<engine::PublisherSdk> sdk = MakePublisherSdk(options, settings, contentDir);
  runtime.inputPhase = [&runtime, &sdk, next = std::move(runtime.inputPhase)] {
    sdk->Update(runtime.frameCount(), runtime.realTime());
    if (next) next();
  };

  const std::int64_t frames = options.frames ? *options.frames : settings.headlessFrames;
  for (std::int64_t i = 0; i < frames; ++i) runtime.RunFrame();
  return 0;
}

}  // namespace app
