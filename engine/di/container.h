#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine::di {

// A binding that cannot be satisfied: a missing or ambiguous binding, a dependency cycle, an
// instance that is gone. The message names what was being made or injected and what was missing.
class ContainerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Set-up work that needs every binding in place; run once per bound instance, in binding order.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

class Container;

namespace detail {

struct Binding {
  std::string typeName;
  std::type_index type;
  // Makes the instance: sets `instance` (the bound class's address) and what keeps it.
  std::function<void(Container&, Binding&)> make;
  void* instance = nullptr;
  std::shared_ptr<void> owned;
  std::shared_ptr<Lifetime> life;  // engine objects: usable only while alive
  enum class State { Pending, Creating, Ready } state = State::Pending;
  void (*initialize)(void*) = nullptr;
  bool initialized = false;

  Binding(std::string name, std::type_index t) : typeName(std::move(name)), type(t) {}
};

struct Exposure {
  size_t binding;
  void* (*cast)(void*);  // bound class -> exposed type
};

std::string NameOf(std::type_index type);

}  // namespace detail

// Says where one binding's single instance comes from.
template <class T>
class Binder {
 public:
  explicit Binder(detail::Binding& binding) : binding_(binding) {}

  // A plain class made by `factory`, which resolves what its constructor takes from the container.
  Binder& FromFactory(std::function<std::unique_ptr<T>(Container&)> factory);
  // An existing instance, not owned; an engine object counts only while it is alive.
  Binder& FromInstance(T* instance);
  // An instance shared with its other holders (an asset, for example).
  Binder& FromInstance(std::shared_ptr<T> instance);
  // A new component on a new object of its own, named after the type and injected before it wakes.
  Binder& FromNewComponentOnNewGameObject();
  // The first T (root or below) of a new instance of `tmpl` under `parent` (null: the scene
  // root); every component of the instance is injected before anything in it wakes.
  Binder& FromComponentInNewTemplate(std::shared_ptr<const Template> tmpl, GameObject* parent = nullptr);

 private:
  static void SetExisting(Container& c, detail::Binding& b, T* instance);

  detail::Binding& binding_;
};

// Bindings of single instances, created eagerly in binding order with each binding's dependencies
// made first, whatever their order. A container resolves what it lacks from its parent (the scene
// container from the application-wide one).
class Container {
 public:
  explicit Container(Container* parent = nullptr) : parent_(parent) {}
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* parent() const { return parent_; }

  // Binds T to its own type and to each listed interface.
  template <class T, class... Interfaces>
  Binder<T> BindInterfacesAndSelf() {
    return Add<T, true, Interfaces...>();
  }
  // Binds T to the listed interfaces only (BindInterfaces<T, IInitializable>() binds it just for
  // its Initialize hook).
  template <class T, class... Interfaces>
  Binder<T> BindInterfaces() {
    return Add<T, false, Interfaces...>();
  }

  // Makes every instance not made yet, then runs the Initialize hooks not run yet, in binding order.
  void Build();
  void CreateInstances();
  void InitializeAll();

  template <class T>
  T& Resolve() {
    return *static_cast<T*>(ResolveRaw(typeid(T), true));
  }
  template <class T>
  T* TryResolve() {
    return static_cast<T*>(ResolveRaw(typeid(T), false));
  }
  template <class T>
  bool HasBinding() const {
    return FindExposure(typeid(T)) != nullptr;
  }

  // Calls the component's registered Construct with its dependencies from this container.
  void Inject(Component& component);
  // Adds a T to `go` and injects it before it wakes.
  template <class T>
  T* InstantiateComponent(GameObject* go) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddInjected(go, std::make_unique<T>(), TypeName<T>()));
  }
  // A new instance of `tmpl` with every component injected before anything in it wakes.
  GameObject* InstantiateTemplate(const Template& tmpl, GameObject* parent = nullptr);

  // Where objects of FromNewComponentOnNewGameObject go (null: the scene root).
  void SetDefaultParent(GameObject* parent) { defaultParent_ = Ref<GameObject>(parent); }
  GameObject* defaultParent() const { return defaultParent_.get(); }

  // Throws ContainerError, naming what is being made or injected.
  [[noreturn]] void Fail(const std::string& message) const;

  // Used by binders.
  Component* AddInjected(GameObject* go, std::unique_ptr<Component> component, const std::string& typeName);
  GameObject* NewObject(const std::string& name);

  template <class T>
  static std::string TypeName() {
    return detail::NameOf(typeid(T));
  }

 private:
  template <class T, bool Self, class... Interfaces>
  Binder<T> Add();

  void* ResolveRaw(std::type_index type, bool required);
  const detail::Exposure* FindExposure(std::type_index type) const;
  void* Instantiate(size_t index);
  std::string Doing() const;

  struct Step {
    const char* verb;
    std::string name;
  };
  struct StepScope {
    StepScope(Container& c, const char* verb, std::string name) : c(c) {
      c.steps_.push_back({verb, std::move(name)});
    }
    ~StepScope() { c.steps_.pop_back(); }
    Container& c;
  };

  Container* parent_;
  std::vector<std::unique_ptr<detail::Binding>> bindings_;
  std::unordered_map<std::type_index, std::vector<detail::Exposure>> exposed_;
  std::vector<size_t> creationOrder_;
  std::vector<Step> steps_;
  Ref<GameObject> defaultParent_;
};

// ---------------------------------------------------------------- inline parts

template <class T, bool Self, class... Interfaces>
Binder<T> Container::Add() {
  static_assert((std::is_base_of_v<Interfaces, T> && ...),
                "a class can only be bound to interfaces it implements");
  auto binding = std::make_unique<detail::Binding>(TypeName<T>(), typeid(T));
  detail::Binding& b = *binding;
  size_t index = bindings_.size();
  if constexpr (std::is_base_of_v<IInitializable, T>) {
    b.initialize = [](void* p) { static_cast<IInitializable*>(static_cast<T*>(p))->Initialize(); };
  }
  if constexpr (!std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                !std::is_abstract_v<T>) {
    b.make = [](Container&, detail::Binding& made) {
      auto instance = std::make_shared<T>();
      made.instance = instance.get();
      made.owned = std::move(instance);
    };
  } else {
    b.make = [](Container& c, detail::Binding& made) {
      c.Fail("the binding of " + made.typeName + " says nowhere to get it from");
    };
  }
  if constexpr (Self) {
    exposed_[typeid(T)].push_back({index, [](void* p) -> void* { return p; }});
  }
  (exposed_[typeid(Interfaces)].push_back(
       {index, [](void* p) -> void* { return static_cast<Interfaces*>(static_cast<T*>(p)); }}),
   ...);
  bindings_.push_back(std::move(binding));
  return Binder<T>(b);
}

template <class T>
Binder<T>& Binder<T>::FromFactory(std::function<std::unique_ptr<T>(Container&)> factory) {
  static_assert(!std::is_base_of_v<Component, T>,
                "components live on objects; use a From...Component source");
  binding_.make = [factory = std::move(factory)](Container& c, detail::Binding& b) {
    std::unique_ptr<T> made = factory(c);
    if (!made) c.Fail("the factory of " + b.typeName + " made nothing");
    T* instance = made.get();
    b.owned = std::shared_ptr<T>(std::move(made));
    b.instance = instance;
  };
  return *this;
}

template <class T>
Binder<T>& Binder<T>::FromInstance(T* instance) {
  binding_.make = [instance](Container& c, detail::Binding& b) { SetExisting(c, b, instance); };
  return *this;
}

template <class T>
Binder<T>& Binder<T>::FromInstance(std::shared_ptr<T> instance) {
  binding_.make = [instance](Container& c, detail::Binding& b) {
    SetExisting(c, b, instance.get());
    b.owned = instance;
  };
  return *this;
}

template <class T>
void Binder<T>::SetExisting(Container& c, detail::Binding& b, T* instance) {
  if (!instance) c.Fail("the instance bound for " + b.typeName + " is null");
  b.instance = instance;
  if constexpr (std::is_base_of_v<Object, T>) b.life = instance->lifetime();
}

template <class T>
Binder<T>& Binder<T>::FromNewComponentOnNewGameObject() {
  static_assert(std::is_base_of_v<Component, T>);
  binding_.make = [](Container& c, detail::Binding& b) {
    GameObject* go = c.NewObject(Container::TypeName<T>());
    Component* added = nullptr;
    try {
      added = c.AddInjected(go, std::make_unique<T>(), b.typeName);
    } catch (...) {
      DestroyImmediate(go);
      throw;
    }
    auto* component = static_cast<T*>(added);
    b.instance = component;
    b.life = component->lifetime();
  };
  return *this;
}

template <class T>
Binder<T>& Binder<T>::FromComponentInNewTemplate(std::shared_ptr<const Template> tmpl, GameObject* parent) {
  static_assert(std::is_base_of_v<Component, T>);
  binding_.make = [tmpl, under = Ref<GameObject>(parent), hasParent = parent != nullptr](Container& c,
                                                                                         detail::Binding& b) {
    if (!tmpl) c.Fail("the template for " + b.typeName + " is missing");
    if (hasParent && !under) c.Fail("the parent object for the template of " + b.typeName + " is gone");
    GameObject* root = c.InstantiateTemplate(*tmpl, under.get());
    if (!root)
      c.Fail("the template '" + tmpl->source() + "' for " + b.typeName + " could not be instantiated");
    T* component = root->GetComponentInChildren<T>(true);
    if (!component) {
      DestroyImmediate(root);
      c.Fail("the template '" + tmpl->source() + "' holds no " + b.typeName);
    }
    b.instance = component;
    b.life = component->lifetime();
  };
  return *this;
}

}  // namespace engine::di
