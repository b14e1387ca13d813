#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class AssetSystem;

// Objects and components made by one instantiation, indexed the way the template lists them.
struct InstanceTable {
  std::vector<GameObject*> objects;
  std::vector<std::vector<Component*>> components;
};

// A field value read from content, produced once per instance (references need the instance).
template <class T>
using Producer = std::function<T(const InstanceTable&)>;
// Writes one field of a new instance, given the address of the registered class.
using Assignment = std::function<void(void* object, const InstanceTable&)>;

// A component of a template: its object's index and its index among that object's components.
struct ComponentSlot {
  int object = -1;
  int index = -1;
};

// What a component reference field accepts: a dynamic_cast test against its declared type.
struct ComponentMatcher {
  std::type_index declared;
  bool (*accepts)(const Component*);
};

// The objects a reference can point at: the template being loaded.
class ReferenceScope {
 public:
  virtual ~ReferenceScope() = default;
  virtual bool ResolveObject(const std::string& text, int& object, std::string& error) const = 0;
  virtual bool ResolveComponent(const std::string& text, const ComponentMatcher& matcher, ComponentSlot& slot,
                                std::string& error) const = 0;
};

// Where a load is and what went wrong so far. Every error names the file, the object path, the
// component and the field it concerns.
class LoadContext {
 public:
  LoadContext(std::string file, AssetSystem* assets, const ReferenceScope* scope = nullptr)
      : file_(std::move(file)), assets_(assets), scope_(scope) {}

  const std::string& file() const { return file_; }
  AssetSystem* assets() const { return assets_; }
  const ReferenceScope* scope() const { return scope_; }
  void SetScope(const ReferenceScope* scope) { scope_ = scope; }

  void SetObject(std::string path) {
    object_ = std::move(path);
    component_.clear();
  }
  void SetComponent(std::string type) { component_ = std::move(type); }

  // "file: object 'Root/Box', component 'Lid'"
  std::string Where() const;
  void Error(const std::string& message);
  void FieldError(const std::string& field, const std::string& message);
  void AddErrors(const std::vector<std::string>& errors);

  const std::vector<std::string>& errors() const { return errors_; }
  bool failed() const { return !errors_.empty(); }

 private:
  std::string file_;
  AssetSystem* assets_;
  const ReferenceScope* scope_;
  std::string object_;
  std::string component_;
  std::vector<std::string> errors_;
};

// Bits of layers, written in content as a list of layer names (["Default", "Water"]).
struct LayerMask {
  std::uint32_t bits = 0;
  constexpr bool operator==(const LayerMask&) const = default;
};

// Name table of an enum written by name in content.
struct EnumTable {
  std::string name;
  std::vector<std::pair<std::string, long long>> entries;
};
template <class E>
EnumTable& EnumTableOf() {
  static EnumTable table;
  return table;
}

// One JSON value headed for a field. Each read checks the value's type and range and reports a
// precise error on mismatch (returning false).
class FieldReader {
 public:
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

  FieldReader(LoadContext& context, const void* json, std::string field)
      : context_(&context), json_(json), field_(std::move(field)) {}

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  const std::string& field() const { return field_; }
  LoadContext& context() const { return *context_; }
  bool Fail(const std::string& message) const;

  bool Read(bool& out) const;
  bool Read(int& out) const;
  bool Read(float& out) const;
  bool Read(double& out) const;
  bool Read(std::string& out) const;
  bool Read(Vec2& out) const;
  // [x, y] (z = defaultZ) or [x, y, z].
  bool Read(Vec3& out, float defaultZ = 0) const;
  // [r, g, b] or [r, g, b, a], each in 0..1.
  bool Read(Color& out) const;
  // [x, y, width, height], width and height not negative.
  bool Read(Rect& out) const;
  bool ReadLayer(int& out) const;
  // A list of layer names.
  bool Read(LayerMask& out) const;
  bool ReadEnum(const EnumTable& table, long long& out) const;
  bool Elements(std::vector<FieldReader>& out) const;
  // The keys of an object value in key order, each with a reader named "field.key".
  bool Members(std::vector<std::pair<std::string, FieldReader>>& out) const;

  // References: null gives an empty one.
  bool ReadObjectRef(int& object, bool& isNull) const;
  bool ReadComponentRef(const ComponentMatcher& matcher, ComponentSlot& slot, bool& isNull) const;
  bool ReadAssetRef(AssetRef& out) const;
  bool ReadAsset(std::type_index type, std::shared_ptr<void>& out) const;

 private:
  LoadContext* context_;
  const void* json_;
  std::string field_;
};

// How each field type is read. Specialised below for every supported kind.
// `constant`: the value does not depend on the instance (no object or component reference in
// it), so it can be checked when the file loads.
template <class T, class Enable = void>
struct FieldCodec {
  static constexpr bool supported = false;
  static constexpr bool constant = false;
};

namespace detail {
template <class T>
struct ValueCodec {
  static constexpr bool supported = true;
  static constexpr bool constant = true;
  static bool Compile(const FieldReader& reader, Producer<T>& out) {
    T value{};
    if (!reader.Read(value)) return false;
    out = [value](const InstanceTable&) { return value; };
    return true;
  }
};
}  // namespace detail

template <>
struct FieldCodec<bool> : detail::ValueCodec<bool> {};
template <>
struct FieldCodec<int> : detail::ValueCodec<int> {};
template <>
struct FieldCodec<float> : detail::ValueCodec<float> {};
template <>
struct FieldCodec<double> : detail::ValueCodec<double> {};
template <>
struct FieldCodec<std::string> : detail::ValueCodec<std::string> {};
template <>
struct FieldCodec<Vec2> : detail::ValueCodec<Vec2> {};
template <>
struct FieldCodec<Vec3> : detail::ValueCodec<Vec3> {};
template <>
struct FieldCodec<Color> : detail::ValueCodec<Color> {};
template <>
struct FieldCodec<Rect> : detail::ValueCodec<Rect> {};
template <>
struct FieldCodec<LayerMask> : detail::ValueCodec<LayerMask> {};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool supported = true;
  static constexpr bool constant = true;
  static bool Compile(const FieldReader& reader, Producer<E>& out) {
    long long value = 0;
    if (!reader.ReadEnum(EnumTableOf<E>(), value)) return false;
    E e = static_cast<E>(value);
    out = [e](const InstanceTable&) { return e; };
    return true;
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr bool supported = true;
  static constexpr bool constant = false;
  static bool Compile(const FieldReader& reader, Producer<Ref<GameObject>>& out) {
    int object = -1;
    bool isNull = false;
    if (!reader.ReadObjectRef(object, isNull)) return false;
    if (isNull) {
      out = [](const InstanceTable&) { return Ref<GameObject>(); };
    } else {
      out = [object](const InstanceTable& t) { return Ref<GameObject>(t.objects[object]); };
    }
    return true;
  }
};

// A reference to a component by its class or by an interface it implements.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
  static constexpr bool supported = true;
  static constexpr bool constant = false;
  static bool Compile(const FieldReader& reader, Producer<Ref<T>>& out) {
    ComponentMatcher matcher{typeid(T),
                             [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
    ComponentSlot slot;
    bool isNull = false;
    if (!reader.ReadComponentRef(matcher, slot, isNull)) return false;
    if (isNull) {
      out = [](const InstanceTable&) { return Ref<T>(); };
    } else {
      out = [slot](const InstanceTable& t) { return RefAs<T>(t.components[slot.object][slot.index]); };
    }
    return true;
  }
};

template <>
struct FieldCodec<AssetRef> {
  static constexpr bool supported = true;
  static constexpr bool constant = true;
  static bool Compile(const FieldReader& reader, Producer<AssetRef>& out) {
    AssetRef ref;
    if (!reader.ReadAssetRef(ref)) return false;
    out = [ref](const InstanceTable&) { return ref; };
    return true;
  }
};

// A loaded asset of a type with a registered loader (textures, clips, templates, data assets),
// loaded together with the file that refers to it.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static constexpr bool supported = true;
  static constexpr bool constant = true;
  static bool Compile(const FieldReader& reader, Producer<std::shared_ptr<A>>& out) {
    std::shared_ptr<void> asset;
    if (!reader.ReadAsset(typeid(A), asset)) return false;
    std::shared_ptr<A> typed = std::static_pointer_cast<A>(asset);
    out = [typed](const InstanceTable&) { return typed; };
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<FieldCodec<T>::supported>> {
  static constexpr bool supported = true;
  static constexpr bool constant = FieldCodec<T>::constant;
  static bool Compile(const FieldReader& reader, Producer<std::vector<T>>& out) {
    std::vector<FieldReader> elements;
    if (!reader.Elements(elements)) return false;
    std::vector<Producer<T>> parts(elements.size());
    bool ok = true;
    for (size_t i = 0; i < elements.size(); ++i) ok = FieldCodec<T>::Compile(elements[i], parts[i]) && ok;
    if (!ok) return false;
    out = [parts](const InstanceTable& t) {
      std::vector<T> values;
      values.reserve(parts.size());
      for (const auto& part : parts) values.push_back(part(t));
      return values;
    };
    return true;
  }
};

}  // namespace engine
