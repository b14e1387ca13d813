#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace app {

// Shipped defaults from content/settings.json.
struct Settings {
  std::int64_t headlessFrames = 600;
  std::optional<std::uint64_t> seed;
  std::string sdkConfig = "sdk/default_config.json";
  std::string dataDir;
  int targetFrameRate = 60;
  double fixedDeltaTime = 1.0 / 60.0;
  int windowWidth = 540;
  int windowHeight = 1170;
  std::string windowTitle = "Rubout";
  std::map<std::string, int> layers{{"Water", 4}, {"Erase", 8}};
  std::string pingAddress = "127.0.0.1";
  std::string anchorAddress = "LevelsAnchor";
  // Host of the store's application-details page that the rating popup opens.
  std::string storeHost = "store.rubout.example";
};

struct SettingsResult {
  Settings settings;
  // Empty when the file was read; otherwise names the file and the field, and defaults stand.
  std::string error;
};

SettingsResult LoadSettings(const std::string& path);

}  // namespace app
