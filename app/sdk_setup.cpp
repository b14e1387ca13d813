/*
 * Picks the SDK's config file, builds the SDK from it and starts it; a config that fails to load
 * is logged and does not stop the run.
 */
#include "app/sdk_setup.h"

#include <filesystem>

#include "engine/core/log.h"
#include "game/services/vorlin_app.h"

namespace app {

std::unique_ptr<engine::PublisherSdk> MakePublisherSdk(const CommandLine& options, const Settings& settings,
                                                       const std::string& contentDir) {
  std::filesystem::path configPath = options.sdkConfigFile;
  if (configPath.empty()) {
    configPath = settings.sdkConfig;
    // Only the path from the settings is tied to the content folder; one from the command line is
    // used as given.
    if (configPath.is_relative()) configPath = std::filesystem::path(contentDir) / configPath;
  }
  engine::SdkConfigResult loaded = engine::LoadSdkConfig(configPath.string());
  if (!loaded.error.empty()) engine::Log::Error("SDK config: " + loaded.error + "; using the defaults");
  auto sdk = std::make_unique<engine::PublisherSdk>(std::move(loaded.config));
  // The log is attached before init, so the start itself can be recorded. Application::Start ends
  // with code 2 on null.
  if (!options.sdkLogFile.empty() && !sdk->SetLogFile(options.sdkLogFile)) return nullptr;
  // The start-up hook that runs before the first scene: the SDK starts with the build's key.
  VorlinApp::init(*sdk);
  return sdk;
}

}  // namespace app
