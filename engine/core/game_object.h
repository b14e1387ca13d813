#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;

// A node of the scene tree: name, tag, layer, active flag, transform, ordered children and
// components. Owned by its parent, or by the scene for roots.
class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // The topmost ancestor (this object when it is a root).
  GameObject* root();
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // A descendant by slash-separated path of child names ("Box/Lid"), or null.
  GameObject* Find(const std::string& path) const;
  // Path of names from the root down to this object, the root's own name included.
  std::string Path() const;
  // Moves this object under `parent` (null: to the scene root). With worldPositionStays the world
  // pose is kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponentInstance(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first in child order, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then each ancestor up to the root.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  bool isPendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Transform;

  GameObject(Scene* scene, std::string name);
  void CollectDepthFirst(std::vector<GameObject*>& out, bool includeInactive) const;
  // Wakes or disables this subtree after its effective activity changed.
  void ActivityChanged(bool nowActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponentInstance(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<GameObject*> objects;
  CollectDepthFirst(objects, includeInactive);
  for (GameObject* go : objects) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<GameObject*> objects;
  CollectDepthFirst(objects, includeInactive);
  std::vector<T*> out;
  for (GameObject* go : objects) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
