/*
 * Keeps the object tree by unique ownership: roots_ holds each root, a parent's children_ holds
 * its children, and callers get raw pointers that own nothing.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> go(new GameObject(this, std::move(name)));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(go));
  } else {
    roots_.push_back(std::move(go));
  }
  return raw;
}

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root.get();
    // Root names may repeat: for "Canvas/Panel", a Canvas without a Panel is passed over and the
    // next Canvas is tried.
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Ownership moves to the caller, so dropping the result destroys the object; null means `go` is no
// root.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* go) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == go; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::AttachRoot(std::unique_ptr<GameObject> go) { roots_.push_back(std::move(go)); }

}  // namespace engine
