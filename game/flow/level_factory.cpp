/*
 * Turns a play position into a level template: the sequence service names the asset, its GUID keys
 * the cache, and the asset provider is awaited only on a miss. GetLevel and Preload fill the same
 * cache, so a preloaded level is later served without a load. A load that yields nothing throws
 * and leaves the cache unchanged.
 */
#include "game/flow/level_factory.h"

#include "engine/assets/template.h"
#include "game/flow/asset_provider.h"
#include "game/flow/i_level_sequence_service.h"

namespace Assets {

LevelFactory::LevelFactory(AssetProvider& assetProvider,
                           Infrastructure::ILevelSequenceService& levelSequenceService)
    : _assetProvider(assetProvider), _levelSequenceService(levelSequenceService) {}

engine::Task<std::shared_ptr<const engine::Template>> LevelFactory::GetLevel(int index) {
  std::string reference = _levelSequenceService.GetLevelByIndex(index, false);
  std::string guid = AssetGuidOf(reference);
  // Recorded before any wait, cached or not: the controller tags the new level with it.
  lastInstantiatedAssetGUID_ = guid;
  return Fetch(std::move(reference), std::move(guid));
}

// Both strings come by value because the coroutine's frame must own them across the wait, after
// GetLevel's locals are gone.
engine::Task<std::shared_ptr<const engine::Template>> LevelFactory::Fetch(std::string reference,
                                                                          std::string guid) {
  if (auto cached = cachedTemplates.find(guid); cached != cachedTemplates.end()) co_return cached->second;
  std::shared_ptr<engine::Template> level = co_await _assetProvider.Load<engine::Template>(reference);
  if (!level) throw engine::TaskError("'" + reference + "' is not a level template");
  cachedTemplates.insert_or_assign(guid, level);
  co_return level;
}

void LevelFactory::PreloadLevel(int index, bool needShuffle) {
  // Not awaited; a failure is reported when the task is dropped unobserved.
  Preload(index, needShuffle);
}

engine::Task<void> LevelFactory::Preload(int index, bool needShuffle) {
  // With needShuffle true, MainLevelSequenceService advances the lap and moves the play position
  // before it looks up index, even if the template turns out to be cached.
  std::string reference = _levelSequenceService.GetLevelByIndex(index, needShuffle);
  std::string guid = AssetGuidOf(reference);
  if (cachedTemplates.count(guid)) co_return;
  std::shared_ptr<engine::Template> level = co_await _assetProvider.Load<engine::Template>(reference);
  if (!level) throw engine::TaskError("'" + reference + "' is not a level template");
  cachedTemplates.insert_or_assign(guid, level);
}

// Templates are held by shared_ptr, so a caller still using one keeps it after its cache entry
// goes.
void LevelFactory::Clean(const std::string& key) {
  _assetProvider.Clean(key);
  cachedTemplates.erase(key);
}

void LevelFactory::CleanAll() {
  _assetProvider.CleanAll();
  cachedTemplates.clear();
}

}  // namespace Assets
