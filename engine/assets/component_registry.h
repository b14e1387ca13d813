#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/assets/reflection.h"
#include "engine/assets/type_name.h"
#include "engine/core/log.h"

namespace engine {

// A reflected field: its content name and how to read it into a new instance.
struct FieldInfo {
  std::string name;
  // An empty assignment when the value was wrong (the reader has recorded why).
  std::function<Assignment(const FieldReader&)> compile;
};

// A registered component or data-asset class.
class TypeInfo {
 public:
  struct Made {
    std::unique_ptr<Component> component;  // components
    std::shared_ptr<void> data;            // data assets
    void* fields = nullptr;                // the registered class's address, for assignments
  };

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  bool isComponent() const { return isComponent_; }
  bool creatable() const { return static_cast<bool>(create_); }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(const std::string& name) const;
  Made Create() const { return create_(); }
  // The component is of this class or derives from it.
  bool IsInstance(const Component* c) const { return isInstance_ && isInstance_(c); }
  // One detached instance kept for type checks of references, or null for classes that cannot be made.
  const Component* Probe() const;

  void AddField(FieldInfo field);

 private:
  friend class ComponentRegistry;
  TypeInfo(std::string name, std::type_index type, bool isComponent)
      : name_(std::move(name)), type_(type), isComponent_(isComponent) {}

  std::string name_;
  std::type_index type_;
  bool isComponent_;
  std::function<Made()> create_;
  bool (*isInstance_)(const Component*) = nullptr;
  std::vector<FieldInfo> fields_;
  mutable std::unique_ptr<Component> probe_;
};

// Adds the reflected fields of one registered class.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo* info) : info_(info) {}

  // A member of T (or of a base of T) read from the content key `name`.
  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base");
    static_assert(FieldCodec<M>::supported, "this field type cannot be read from content");
    if (!info_) return *this;
    info_->AddField(FieldInfo{name, [member](const FieldReader& reader) -> Assignment {
                                Producer<M> produce;
                                if (!FieldCodec<M>::Compile(reader, produce)) return {};
                                return [member, produce](void* object, const InstanceTable& t) {
                                  static_cast<T*>(object)->*member = produce(t);
                                };
                              }});
    return *this;
  }

  // An int member holding a layer index, written by the layer's name.
  template <class C>
  TypeBuilder& LayerField(const std::string& name, int C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base");
    if (!info_) return *this;
    info_->AddField(FieldInfo{name, [member](const FieldReader& reader) -> Assignment {
                                int layer = 0;
                                if (!reader.ReadLayer(layer)) return {};
                                return [member, layer](void* object, const InstanceTable&) {
                                  static_cast<T*>(object)->*member = layer;
                                };
                              }});
    return *this;
  }

  // Takes over the fields of an already registered base class.
  template <class B>
  TypeBuilder& Base();

 private:
  TypeInfo* info_;
};

// Every class that content can name. Each registers once, explicitly, in one place; registering
// the same class under the same name again starts its field list afresh. Component constructors
// must leave the scene alone (work belongs in Awake): one detached instance per type is made to
// check references against.
class ComponentRegistry {
 public:
  template <class T>
  static TypeBuilder<T> Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "Register is for components; use RegisterData");
    TypeInfo* info = Add(name, typeid(T), true);
    if (info) {
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->create_ = [] {
          auto made = std::make_unique<T>();
          TypeInfo::Made m;
          m.fields = made.get();
          m.component = std::move(made);
          return m;
        };
      }
      info->isInstance_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    }
    return TypeBuilder<T>(info);
  }

  // A plain class loaded from a data-asset file { "type": name, fields... }.
  template <class T>
  static TypeBuilder<T> RegisterData(const std::string& name) {
    static_assert(!std::is_base_of_v<Component, T>, "components are registered with Register");
    static_assert(std::is_default_constructible_v<T>, "data assets are made empty, then filled");
    TypeInfo* info = Add(name, typeid(T), false);
    if (info) {
      info->create_ = [] {
        auto made = std::make_shared<T>();
        TypeInfo::Made m;
        m.fields = made.get();
        m.data = std::move(made);
        return m;
      };
      RegisterDataLoader(*info);
    }
    return TypeBuilder<T>(info);
  }

  template <class E>
  static void RegisterEnum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumTable& table = EnumTableOf<E>();
    table.name = name;
    table.entries.clear();
    for (const auto& [label, value] : values)
      table.entries.emplace_back(label, static_cast<long long>(value));
  }

  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  // The registered class of a live component, by its dynamic type.
  static const TypeInfo* Of(const Component& component);
  // A type's name as content and messages spell it: its registered name, else its C++ name.
  static std::string NameOf(std::type_index type);

 private:
  static TypeInfo* Add(const std::string& name, std::type_index type, bool isComponent);
  static void RegisterDataLoader(const TypeInfo& info);
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
  if (!info_) return *this;
  const TypeInfo* base = ComponentRegistry::Find(typeid(B));
  if (!base) {
    Log::Error("'" + info_->name() + "' takes the fields of " + TypeDisplayName<B>() +
               ", which is not registered yet");
    return *this;
  }
  for (const FieldInfo& field : base->fields()) {
    info_->AddField(FieldInfo{field.name, [compile = field.compile](const FieldReader& reader) -> Assignment {
                                Assignment assign = compile(reader);
                                if (!assign) return {};
                                return [assign](void* object, const InstanceTable& t) {
                                  assign(static_cast<B*>(static_cast<T*>(object)), t);
                                };
                              }});
  }
  return *this;
}

}  // namespace engine
