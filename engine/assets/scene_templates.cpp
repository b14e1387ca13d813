/*
 * Hooks a scene builder into the runtime that turns a scene name into a content path, loads the
 * template there and instantiates it at the scene root. Each failure, from a bad name to an
 * exception out of `prepare`, is logged and returned as false.
 */
#include "engine/assets/scene_templates.h"

#include <exception>

#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

std::string SceneTemplatePath(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

void UseSceneTemplates(Runtime& runtime, AssetSystem& assets, std::function<void(GameObject* root)> prepare) {
  // `assets` is captured by reference, so it must outlive the builder; `prepare` moves into the
  // lambda.
  runtime.SetSceneBuilder([&assets, prepare = std::move(prepare)](const std::string& name, Scene&) {
    // A scene name is one plain name, never a path into or out of the content folder.
    if (name.find('/') != std::string::npos || !IsSafeContentPath(SceneTemplatePath(name))) {
      Log::Error("'" + name + "' is not a scene name");
      return false;
    }
    std::vector<std::string> errors;
    auto tmpl = assets.Load<Template>(AssetRef::FromPath(SceneTemplatePath(name)), errors);
    if (!tmpl) {
      for (const auto& e : errors) Log::Error(e);
      return false;
    }
    try {
      return tmpl->Instantiate(nullptr, prepare) != nullptr;
    } catch (const std::exception& e) {
      Log::Error("scene '" + name + "': " + e.what());
      return false;
    }
  });
}

}  // namespace engine
