#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"

namespace engine::di {

// A component that adds bindings to the container of the Context on its object.
class Installer : public Component {
 public:
  virtual void InstallBindings(Container& container) = 0;
};

// Owns a container built from the installers on its own object: the application-wide one (no
// parent; its new objects go under the context's object, which should be kept across scene loads)
// or a scene's (parent: the application-wide container; its new objects go to the scene root).
class Context : public Component {
 public:
  std::string TypeName() const override { return "Context"; }

  // Runs InstallBindings of every installer on this object, in component order, then builds the
  // container (instances, then Initialize hooks). Once only.
  void Install(Container* parent);
  bool installed() const { return static_cast<bool>(container_); }
  // Valid once installed.
  Container& container() { return *container_; }

 private:
  std::unique_ptr<Container> container_;
};

// Builds every Context in a freshly instantiated tree and injects every component in it with the
// container of its nearest Context (or `parent` outside any), before anything in the tree wakes.
void PrepareTree(GameObject* root, Container* parent);

// PrepareTree bound to a parent container, for UseSceneTemplates.
std::function<void(GameObject*)> TreePreparation(Container* parent);

// Registers the container's components with the component registry ("Context").
void RegisterComponents();

}  // namespace engine::di
