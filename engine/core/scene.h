#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Runtime;

// The loaded scene: its root objects (objects kept across scene loads included).
class Scene {
 public:
  explicit Scene(Runtime* runtime) : runtime_(runtime) {}
  ~Scene();

  Runtime* runtime() const { return runtime_; }
  const std::string& name() const { return name_; }

  // A new active object at the scene root, or as the last child of `parent`.
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // An object by path from a root ("Game", "Canvas/Panel"), active or not.
  GameObject* Find(const std::string& path) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_) {
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Transform;

  std::unique_ptr<GameObject> DetachRoot(GameObject* go);
  void AttachRoot(std::unique_ptr<GameObject> go);

  Runtime* runtime_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
