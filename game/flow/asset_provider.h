#pragma once

// game/flow: composition on top of every other game folder: installers, the level controller, level
// order and loading, physics tuning and the frame loop.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/asset_system.h"
#include "engine/core/task.h"
#include "engine/di/container.h"

namespace Assets {

// A content reference as loads and caches key it: the lower-case GUID, or the content path of an
// asset the catalogue does not list.
engine::AssetRef ToAssetRef(const std::string& assetReference);
inline std::string AssetGuidOf(const std::string& assetReference) { return ToAssetRef(assetReference).key(); }

// Loads assets by reference and keeps every load handle it started until it is told to release
// them; a finished load is handed out again without loading.
class AssetProvider : public engine::di::IInitializable {
 public:
  // The anchor template that lies with the level templates; loaded at start, never released.
  static constexpr const char* kDefaultAnchorAddress = "LevelsAnchor";

  explicit AssetProvider(engine::AssetSystem& assets, std::string anchorAddress = kDefaultAnchorAddress);
  AssetProvider(const AssetProvider&) = delete;
  AssetProvider& operator=(const AssetProvider&) = delete;

  void Initialize() override;

  // The asset as T; null when the finished load of that asset was of another type. A failed load
  // fails the task with the asset system's error and is not remembered as finished.
  template <class T>
  engine::Task<std::shared_ptr<T>> Load(std::string assetReference);

  // Releases every recorded handle of that asset once; an unknown or empty key changes nothing.
  void Clean(const std::string& key);
  void CleanAll();

  // Recorded, not yet released load handles of that asset.
  int HandleCount(const std::string& key) const;

 private:
  struct Handle {
    std::function<void()> release;
    bool released = false;
  };
  struct Finished {
    std::type_index type;
    std::shared_ptr<void> asset;
  };
  // Shared with completion callbacks, which may outlive the provider.
  struct State {
    std::map<std::string, std::vector<std::shared_ptr<Handle>>> handles;
    std::map<std::string, Finished> completedCache;
  };

  void AddHandle(const std::string& key, std::shared_ptr<Handle> handle);

  engine::AssetSystem& assets_;
  std::string anchorAddress_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

template <class T>
engine::Task<std::shared_ptr<T>> AssetProvider::Load(std::string assetReference) {
  const engine::AssetRef ref = ToAssetRef(assetReference);
  if (ref.empty()) throw engine::TaskError("no asset reference given");
  const std::string key = ref.key();
  if (auto done = state_->completedCache.find(key); done != state_->completedCache.end()) {
    if (done->second.type != typeid(T)) co_return nullptr;
    co_return std::static_pointer_cast<T>(done->second.asset);
  }

  engine::AssetHandle<T> handle = assets_.LoadAsync<T>(ref);
  auto recorded = std::make_shared<Handle>();
  recorded->release = [handle] { handle.Release(); };
  std::weak_ptr<State> weakState = state_;
  std::weak_ptr<Handle> weakRecorded = recorded;
  handle.OnCompleted([weakState, weakRecorded, key](const engine::AssetHandle<T>& h) {
    auto state = weakState.lock();
    auto own = weakRecorded.lock();
    // A handle released before it finished is forgotten; it must not come back as the cached one.
    if (!state || !own || own->released || !h.Succeeded()) return;
    state->completedCache.insert_or_assign(key, Finished{typeid(T), h.Result()});
  });
  AddHandle(key, std::move(recorded));

  std::shared_ptr<T> asset = co_await handle;
  co_return asset;
}

}  // namespace Assets
