/*
 * Keeps load handles per asset key and releases them on request. Load, in the header, records each
 * handle through AddHandle and fills the finished cache when the load succeeds. Clean and CleanAll
 * drop both entries, so a later Load starts a new fetch. Keys are matched as exact text, so
 * callers must pass them in the form that ToAssetRef gives.
 */
#include "game/flow/asset_provider.h"

#include "engine/assets/template.h"

namespace Assets {

engine::AssetRef ToAssetRef(const std::string& assetReference) {
  if (engine::IsGuid(assetReference)) return engine::AssetRef::FromGuid(assetReference);
  return engine::AssetRef::FromPath(assetReference);
}

AssetProvider::AssetProvider(engine::AssetSystem& assets, std::string anchorAddress)
    : assets_(assets), anchorAddress_(std::move(anchorAddress)) {}

void AssetProvider::Initialize() {
  // Neither is awaited; the anchor's handle is dropped unreleased so the anchor stays loaded.
  assets_.InitializeAsync();
  assets_.LoadByAddressAsync<engine::Template>(anchorAddress_);
}

void AssetProvider::AddHandle(const std::string& key, std::shared_ptr<Handle> handle) {
  state_->handles[key].push_back(std::move(handle));
}

void AssetProvider::Clean(const std::string& key) {
  if (key.empty()) return;
  auto it = state_->handles.find(key);
  if (it == state_->handles.end()) return;
  // Taken out of the maps first, so a release that reaches back into this provider no longer finds
  // the key.
  const std::vector<std::shared_ptr<Handle>> list = std::move(it->second);
  state_->handles.erase(it);
  state_->completedCache.erase(key);
  for (const auto& handle : list) {
    // Marked before the release, so a completion that still arrives does not put the asset back in
    // the cache.
    handle->released = true;
    handle->release();
  }
}

void AssetProvider::CleanAll() {
  auto all = std::move(state_->handles);
  state_->handles.clear();
  state_->completedCache.clear();
  for (const auto& [key, list] : all) {
    for (const auto& handle : list) {
      handle->released = true;
      handle->release();
    }
  }
}

int AssetProvider::HandleCount(const std::string& key) const {
  auto it = state_->handles.find(key);
  return it == state_->handles.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace Assets
