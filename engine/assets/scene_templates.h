#pragma once

#include <functional>
#include <string>

namespace engine {

class AssetSystem;
class GameObject;
class Runtime;

// Content path of a scene's template: "scenes/<name>.json".
std::string SceneTemplatePath(const std::string& sceneName);

// Makes Runtime::LoadSceneAsync(name) build the scene from its template. `prepare` runs on the new
// root before anything in the scene wakes (the scene's container is built and injects there); when
// it throws, the scene is not built and the load fails with the message logged.
void UseSceneTemplates(Runtime& runtime, AssetSystem& assets,
                       std::function<void(GameObject* root)> prepare = {});

}  // namespace engine
