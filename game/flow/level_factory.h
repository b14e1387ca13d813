#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/flow/i_level_factory.h"

namespace Infrastructure {
class ILevelSequenceService;
}

namespace Assets {

class AssetProvider;

// Level templates by order position, kept by asset GUID once loaded so that a level played or
// preloaded before starts without waiting.
class LevelFactory : public ILevelFactory {
 public:
  LevelFactory(AssetProvider& assetProvider, Infrastructure::ILevelSequenceService& levelSequenceService);

  const std::string& LastInstantiatedAssetGUID() const override { return lastInstantiatedAssetGUID_; }
  engine::Task<std::shared_ptr<const engine::Template>> GetLevel(int index) override;
  void PreloadLevel(int index, bool needShuffle) override;
  void CleanAll() override;
  void Clean(const std::string& key) override;

 private:
  engine::Task<std::shared_ptr<const engine::Template>> Fetch(std::string reference, std::string guid);
  engine::Task<void> Preload(int index, bool needShuffle);

  AssetProvider& _assetProvider;
  Infrastructure::ILevelSequenceService& _levelSequenceService;
  std::map<std::string, std::shared_ptr<const engine::Template>> cachedTemplates;
  std::string lastInstantiatedAssetGUID_;
};

}  // namespace Assets
