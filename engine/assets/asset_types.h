#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class AssetSystem;

// The file a loader reads and where its errors go.
struct AssetSource {
  std::filesystem::path file;  // on disk
  std::string display;         // content-relative path, as messages name the file
  AssetSystem* assets = nullptr;
  std::vector<std::string>* errors = nullptr;

  void Error(const std::string& message) const { errors->push_back(display + ": " + message); }
};

// Turns a file into an asset of one type; null with errors added when it cannot.
using AssetLoader = std::function<std::shared_ptr<void>(const AssetSource&)>;

// Loaders by asset type. Each layer registers the types it owns (textures, materials, audio clips);
// templates and data assets come registered.
class AssetTypes {
 public:
  struct Entry {
    std::string name;
    AssetLoader load;
  };

  template <class T>
  static void Register(const std::string& name, std::function<std::shared_ptr<T>(const AssetSource&)> load) {
    RegisterUntyped(typeid(T), name,
                    [load = std::move(load)](const AssetSource& source) -> std::shared_ptr<void> {
                      return load(source);
                    });
  }
  static void RegisterUntyped(std::type_index type, const std::string& name, AssetLoader load);
  static const Entry* Find(std::type_index type);
};

}  // namespace engine
