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

// Why a field's value is refused (empty when it is fine). Checked when the file loads, so only
// fields whose values hold no object or component references can have one.
template <class V>
using Validator = std::function<std::string(const V&)>;

namespace detail {
// "0.5", "100", as content would write the number.
std::string NumberText(double value);
}  // namespace detail

// Common checks for numbers.
template <class V>
Validator<V> Above(V low) {
  return [low](const V& v) { return v > low ? std::string() : "must be above " + detail::NumberText(low); };
}
template <class V>
Validator<V> AtLeast(V low) {
  return
      [low](const V& v) { return v >= low ? std::string() : "must be at least " + detail::NumberText(low); };
}
template <class V>
Validator<V> Between(V low, V high) {
  return [low, high](const V& v) {
    return v >= low && v <= high
               ? std::string()
               : "must be from " + detail::NumberText(low) + " to " + detail::NumberText(high);
  };
}

namespace detail {

// Reads a field's value for content key `name` and hands it to `store` for each new instance.
template <class T, class V, class Store>
FieldInfo MakeField(const std::string& name, Store store, Validator<V> check) {
  static_assert(FieldCodec<V>::supported, "this field type cannot be read from content");
  if constexpr (!FieldCodec<V>::constant) {
    if (check)
      Log::Error("field '" + name + "' holds references and cannot be checked at load; its check is ignored");
  }
  return FieldInfo{name, [store, check](const FieldReader& reader) -> Assignment {
                     Producer<V> produce;
                     if (!FieldCodec<V>::Compile(reader, produce)) return {};
                     if constexpr (FieldCodec<V>::constant) {
                       if (check) {
                         std::string why = check(produce(InstanceTable{}));
                         if (!why.empty()) {
                           reader.Fail(why);
                           return {};
                         }
                       }
                     }
                     return [store, produce](void* object, const InstanceTable& t) {
                       store(*static_cast<T*>(object), produce(t));
                     };
                   }};
}

}  // namespace detail

// Adds the reflected fields of one registered class.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo* info) : info_(info) {}

  // A member of T (or of a base of T) read from the content key `name`.
  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member, Validator<M> check = {}) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered class or a base");
    if (!info_) return *this;
    info_->AddField(detail::MakeField<T, M>(
        name, [member](T& object, M value) { object.*member = std::move(value); }, std::move(check)));
    return *this;
  }

  // A value kept behind a setter of T (or of a base of T): `.Property("color", &T::SetColor)`.
  template <class C, class P>
  TypeBuilder& Property(const std::string& name, void (C::*setter)(P),
                        Validator<std::decay_t<P>> check = {}) {
    static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered class or a base");
    using V = std::decay_t<P>;
    if (!info_) return *this;
    info_->AddField(detail::MakeField<T, V>(
        name, [setter](T& object, V value) { (object.*setter)(std::move(value)); }, std::move(check)));
    return *this;
  }

  // The same, naming the getter too so the pair is checked to agree:
  // `.Property("color", &T::color, &T::SetColor)`.
  template <class G, class C, class P>
  TypeBuilder& Property(const std::string& name, G /*getter*/, void (C::*setter)(P),
                        Validator<std::decay_t<P>> check = {}) {
    static_assert(std::is_member_function_pointer_v<G>, "the getter is a member function");
    static_assert(std::is_same_v<std::decay_t<std::invoke_result_t<G, const T&>>, std::decay_t<P>>,
                  "the getter and the setter must agree on the value's type");
    return Property(name, setter, std::move(check));
  }

  // A value of content type V given to `set(object, value)`, where the component takes it in
  // another form: `.Setter<LayerMask>("cullingMask", [](Camera& c, LayerMask m) { ... })`.
  template <class V, class F>
  TypeBuilder& Setter(const std::string& name, F set, Validator<V> check = {}) {
    static_assert(std::is_invocable_v<F&, T&, V>, "the setter takes the object and the value");
    if (!info_) return *this;
    info_->AddField(detail::MakeField<T, V>(
        name, [set](T& object, V value) { set(object, std::move(value)); }, std::move(check)));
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

  // A record read inside a component's field (engine/assets/field_record.h); its fields are given
  // with Field like a component's.
  template <class T>
  static TypeBuilder<T> RegisterRecord(const std::string& name) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                  "records are made empty, filled and copied into their field");
    return TypeBuilder<T>(Add(name, typeid(T), false));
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
