#pragma once

#include <memory>
#include <string>

#include "engine/core/task.h"

namespace engine {
class Template;
}

namespace Assets {

// Fetches and preloads level templates by position in the level order, and releases them.
class ILevelFactory {
 public:
  virtual ~ILevelFactory() = default;

  // The asset GUID of the level the latest GetLevel asked for; empty before the first call.
  virtual const std::string& LastInstantiatedAssetGUID() const = 0;
  // Complete on return when the template is cached.
  virtual engine::Task<std::shared_ptr<const engine::Template>> GetLevel(int index) = 0;
  // Fire and forget: a failure stays inside and is logged as unobserved work.
  virtual void PreloadLevel(int index, bool needShuffle) = 0;
  virtual void CleanAll() = 0;
  virtual void Clean(const std::string& key) = 0;
};

}  // namespace Assets
