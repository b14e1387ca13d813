#pragma once

#include <string>

namespace engine {
class AssetSystem;
class PreferenceStore;
}  // namespace engine

namespace Infrastructure {

// What the application hands the game at start-up: the device's preference store, the content,
// and the shipped settings the services need. Bound in the application-wide container.
struct GameEnvironment {
  engine::PreferenceStore* preferences = nullptr;
  engine::AssetSystem* assets = nullptr;
  std::string pingAddress = "127.0.0.1";
  std::string anchorAddress;
};

}  // namespace Infrastructure
