/*
 * Implements the scene tree: parenting, lookup by path, effective activity and attaching
 * components. An object is active in the hierarchy only if it and all its ancestors are active, so
 * SetActive and SetParent compare that state before and after a change and call ActivityChanged
 * only when it flips. ActivityChanged and AddComponentInstance leave the waking itself to the
 * runtime.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then our components; the runtime has already run their teardown.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (!go->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  bool now = activeInHierarchy();
  // Under an inactive ancestor the flag changes but the effective state does not, so nothing is
  // woken or disabled.
  if (was == now) return;
  ActivityChanged(now);
}

void GameObject::ActivityChanged(bool nowActive) {
  Runtime* rt = scene_->runtime();
  if (!nowActive) {
    rt->NotifyDeactivated(this);
    return;
  }
  std::vector<GameObject*> objects;
  CollectDepthFirst(objects, false);
  // Wake the components as they stand now: one may add or destroy components while it wakes
  // (an item adding its transition runner); those added are woken by AddComponent itself.
  std::vector<Ref<Component>> components;
  for (GameObject* go : objects)
    for (const auto& c : go->components_) components.emplace_back(c.get());
  // A component destroyed by an earlier wake yields null here and is skipped.
  for (auto& ref : components)
    if (Component* c = ref.get()) rt->WakeOrDefer(c);
}

GameObject* GameObject::root() {
  GameObject* go = this;
  while (go->parent_) go = go->parent_;
  return go;
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

// Goes down one level per path part: "Box/Lid" finds child "Box", moves start to 4, then looks for
// "Lid" among its children. Among siblings with equal names the first wins, and the search does
// not come back to try the others.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walks up from the new parent, itself included; meeting this object there would close the tree
  // into a loop.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("cannot parent '" + name_ + "' under its own descendant '" + parent->name_ + "'");
      return;
    }
  }
  // Read before the move, since the world pose depends on the old chain of parents.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  // Holds ownership between the two lists, so the object stays alive while it belongs to neither.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = scene_->DetachRoot(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AttachRoot(std::move(self));
  }

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent scale of 4 gives local 0.5; on an axis where the parent's scale
    // is 0, the world value is used as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }

  // Moving between active and inactive parents can flip the effective state with activeSelf_
  // untouched.
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) ActivityChanged(nowActive);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component listed before the runtime sees it, so code run on waking
  // can already reach its object and siblings.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  Runtime* rt = scene_->runtime();
  rt->Register(raw);
  if (activeInHierarchy()) rt->WakeOrDefer(raw);
  return raw;
}

void GameObject::CollectDepthFirst(std::vector<GameObject*>& out, bool includeInactive) const {
  // Checks the ancestors once; after that each object's own flag is enough, because children are
  // pushed only for objects that passed.
  if (!includeInactive && !activeInHierarchy()) return;
  // Iterative walk so deep trees cannot exhaust the stack.
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeSelf_) continue;
    out.push_back(const_cast<GameObject*>(go));
    // Pushed in reverse so the first child is popped first: with children A and B, A and its whole
    // subtree come out before B.
    for (auto it = go->children_.rbegin(); it != go->children_.rend(); ++it) stack.push_back(it->get());
  }
}

}  // namespace engine
