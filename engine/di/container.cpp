/*
 * Maps requested types to single instances, making each on first need. A lookup goes from the type
 * through exposed_ to a binding index, trying parent containers in turn, and Instantiate then runs
 * that binding's make, which may resolve further types and so recurse. Build finishes creating
 * instances before it starts on Initialize hooks. steps_ follows the nested work, giving failures
 * their prefix and cycles their chain.
 */
#include "engine/di/container.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/di/injection.h"

namespace engine::di {

namespace detail {
std::string NameOf(std::type_index type) { return ComponentRegistry::NameOf(type); }
}  // namespace detail

namespace {
// Built on first use, so injectors can be registered during static initialization in whatever
// order that runs.
std::unordered_map<std::type_index, Injector>& Injectors() {
  static std::unordered_map<std::type_index, Injector> injectors;
  return injectors;
}
}  // namespace

// Registering a type again replaces its earlier injector.
void RegisterInjector(std::type_index type, Injector injector) { Injectors()[type] = std::move(injector); }

const Injector* FindInjector(std::type_index type) {
  auto& all = Injectors();
  auto it = all.find(type);
  return it == all.end() ? nullptr : &it->second;
}

Container::~Container() {
  // Later instances may use earlier ones while they go: release in reverse order of creation.
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) bindings_[*it]->owned.reset();
}

// Names only the innermost step, for example "creating Foo: ".
std::string Container::Doing() const {
  if (steps_.empty()) return "";
  const Step& s = steps_.back();
  return std::string(s.verb) + " " + s.name + ": ";
}

void Container::Fail(const std::string& message) const { throw ContainerError(Doing() + message); }

const detail::Exposure* Container::FindExposure(std::type_index type) const {
  for (const Container* c = this; c; c = c->parent_) {
    auto it = c->exposed_.find(type);
    if (it == c->exposed_.end() || it->second.empty()) continue;
    return &it->second.front();
  }
  return nullptr;
}

// The nearest container exposing the type wins, even if a parent exposes it too, and duplicates
// count only within that container. `required` covers just the missing case: an ambiguous type
// throws through TryResolve as well.
void* Container::ResolveRaw(std::type_index type, bool required) {
  for (Container* c = this; c; c = c->parent_) {
    auto it = c->exposed_.find(type);
    if (it == c->exposed_.end() || it->second.empty()) continue;
    if (it->second.size() > 1) {
      std::string classes;
      for (const auto& e : it->second)
        classes += (classes.empty() ? "" : ", ") + c->bindings_[e.binding]->typeName;
      Fail(detail::NameOf(type) + " is bound more than once (" + classes + ")");
    }
    // Copied because a make that adds bindings could reallocate this vector while the instance is
    // being created.
    const detail::Exposure e = it->second.front();
    // The container that holds the binding makes the instance, so dependencies are looked up from
    // there upward: an application-wide instance cannot receive a scene binding.
    void* instance = c == this ? Instantiate(e.binding) : c->Instantiate(e.binding);
    // The instance is stored as the bound class's address; a base class may sit at another offset,
    // so the cast must run before the pointer is used as the exposed type.
    return e.cast(instance);
  }
  if (required) Fail("no binding for " + detail::NameOf(type));
  return nullptr;
}

void* Container::Instantiate(size_t index) {
  detail::Binding& b = *bindings_[index];
  if (b.state == detail::Binding::State::Ready) {
    // A destroyed engine object is reported, not made again.
    if (b.life && !b.life->alive) Fail("the " + b.typeName + " instance has been destroyed");
    return b.instance;
  }
  // Meeting a binding still in Creating means its own make led back to it. If A needs B and B
  // needs A, the steps hold A, B and the message reads "A -> B -> A"; steps before the first A are
  // left out.
  if (b.state == detail::Binding::State::Creating) {
    std::string chain;
    bool inCycle = false;
    for (const Step& s : steps_) {
      if (std::string(s.verb) == "creating" && s.name == b.typeName) inCycle = true;
      if (inCycle) chain += s.name + " -> ";
    }
    throw ContainerError("dependency cycle: " + chain + b.typeName);
  }
  b.state = detail::Binding::State::Creating;
  try {
    StepScope step(*this, "creating", b.typeName);
    b.make(*this, b);
  } catch (...) {
    // Back to Pending, so a later resolve can try again instead of reporting a false cycle.
    b.state = detail::Binding::State::Pending;
    b.instance = nullptr;
    b.owned.reset();
    b.life.reset();
    throw;
  }
  b.state = detail::Binding::State::Ready;
  // Recorded only after make returns, so a dependency made on the way is listed before its user
  // and released after it.
  creationOrder_.push_back(index);
  return b.instance;
}

void Container::CreateInstances() {
  // Indexing with a fresh size() each pass also picks up bindings added meanwhile. Those already
  // made as dependencies are skipped.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i]->state == detail::Binding::State::Pending) Instantiate(i);
  }
}

void Container::InitializeAll() {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    detail::Binding& b = *bindings_[i];
    if (!b.initialize || b.initialized || b.state != detail::Binding::State::Ready) continue;
    if (b.life && !b.life->alive) Fail("the " + b.typeName + " instance was destroyed before its Initialize");
    // Set before the hook runs, so a hook that throws is not run a second time.
    b.initialized = true;
    StepScope step(*this, "initializing", b.typeName);
    b.initialize(b.instance);
  }
}

void Container::Build() {
  CreateInstances();
  InitializeAll();
}

void Container::Inject(Component& component) {
  // The lookup uses the component's dynamic type; one without a registered injector is left as it
  // is.
  const Injector* injector = FindInjector(typeid(component));
  if (!injector) return;
  StepScope step(*this, "injecting", detail::NameOf(typeid(component)));
  (*injector)(component, *this);
}

Component* Container::AddInjected(GameObject* go, std::unique_ptr<Component> component,
                                  const std::string& typeName) {
  if (!go) Fail("cannot add " + typeName + ": no object to add it to");
  Runtime* rt = go->scene()->runtime();
  // Held until return, so the component cannot wake before Inject has run. On failure it is
  // destroyed while still held.
  Runtime::AwakeSuspension hold(*rt);
  Component* added = go->AddComponentInstance(std::move(component));
  try {
    Inject(*added);
  } catch (...) {
    rt->DestroyImmediate(added);
    throw;
  }
  return added;
}

GameObject* Container::NewObject(const std::string& name) {
  Runtime* rt = Runtime::Current();
  if (!rt) Fail("new objects need a running engine loop");
  if (GameObject* parent = defaultParent_.get()) return rt->scene().CreateGameObject(name, parent);
  return rt->scene().CreateGameObject(name);
}

GameObject* Container::InstantiateTemplate(const Template& tmpl, GameObject* parent) {
  return tmpl.Instantiate(parent, [this](GameObject* root) {
    for (Component* c : root->GetComponentsInChildren<Component>(true)) Inject(*c);
  });
}

}  // namespace engine::di
