#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/math.h"

namespace engine {

class AssetSystem;
class TypeInfo;
struct AssetSource;

// A JSON tree of objects with components, checked completely when it is loaded: a template that
// loaded can always be instantiated.
//
//   { "name": "Box", "tag": "Puzzle", "layer": "Default", "active": true,
//     "position": [0, 1], "rotation": 30, "scale": [1, 1],
//     "components": [ { "type": "Lid", "enabled": true, "_target": "@Lid:Rigidbody2D#0" } ],
//     "children": [ ... ] }
//
// References: "@" is the root, "@Box/Lid" an object below it (the root's name left out),
// "@Box/Lid:Type" a component, "#n" the n-th one of that type.
class Template {
 public:
  // Null, with every error (file, object path, field), when the template has any.
  static std::shared_ptr<Template> FromFile(const std::filesystem::path& file, const std::string& display,
                                            AssetSystem* assets, std::vector<std::string>& errors);
  static std::shared_ptr<Template> FromText(std::string_view json, const std::string& display,
                                            AssetSystem* assets, std::vector<std::string>& errors);
  // The asset loader for templates.
  static std::shared_ptr<Template> Load(const AssetSource& source);

  const std::string& name() const { return objects_.front().name; }
  const std::string& source() const { return source_; }

  // Builds the tree under `parent` (null: at the scene root) with every field and reference set,
  // all inside one awake suspension; `beforeWake` runs on the new root before anything in it
  // wakes (the container injects there). If it throws, the tree is destroyed and the error passes on.
  GameObject* Instantiate(GameObject* parent = nullptr,
                          const std::function<void(GameObject* root)>& beforeWake = {}) const;

 private:
  friend class TemplateReader;

  struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<Assignment> assignments;
  };
  struct ObjectDesc {
    std::string name;
    std::string path;  // names from the root, root included, for messages
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentDesc> components;
  };

  std::string source_;
  std::vector<ObjectDesc> objects_;  // depth first, root first
};

}  // namespace engine
