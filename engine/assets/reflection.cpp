/*
 * Turns one JSON node into a checked C++ value for a component or record field. The field codecs
 * call a FieldReader, which tests the node's type and range, writes the result and returns true,
 * or records a message in the LoadContext and returns false. Elements and Members split lists and
 * objects into child readers that share the same context and point into the same parsed tree, so
 * both must outlive the readers. The context's object and component names must be set before a
 * read, because messages pick them up at the moment of failure.
 */
#include "engine/assets/reflection.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/layers.h"

namespace engine {

using nlohmann::json;

namespace {

// The cast is unchecked: a FieldReader must be built on the address of a live json node, as
// Elements and Members do. Passing the node as a plain pointer keeps the JSON library out of the
// header.
const json& J(const void* p) { return *static_cast<const json*>(p); }

std::string Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + j.dump();
    case json::value_t::string: {
      std::string s = j.get<std::string>();
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "the string \"" + s + "\"";
    }
    case json::value_t::array: return "an array of " + std::to_string(j.size());
    case json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

bool ReadNumber(const FieldReader& reader, const json& j, double& out) {
  if (!j.is_number()) return reader.Fail("expected a number, got " + Describe(j));
  // Integers convert too, so 3 reads as 3.0.
  out = j.get<double>();
  if (!std::isfinite(out)) return reader.Fail("the number is not finite");
  return true;
}

// Writes only as many floats as the array holds, so the caller's preset values remain in the rest:
// [1, 2] read as a Vec3 leaves v[2] at the default z. A bad element stops the loop after earlier
// ones were written, which is why callers pass a local array and copy it out only on success.
bool ReadFloats(const FieldReader& reader, const json& j, size_t minCount, size_t maxCount, float* out,
                const char* shape) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return reader.Fail(std::string("expected ") + shape + ", got " + Describe(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      return reader.Fail(std::string("expected ") + shape + ", got " + Describe(j[i]) + " at index " +
                         std::to_string(i));
    double v = j[i].get<double>();
    float f = static_cast<float>(v);
    // Both forms are tested because narrowing can overflow: 1e39 is finite as a double but not as
    // a float.
    if (!std::isfinite(v) || !std::isfinite(f))
      return reader.Fail("the number at index " + std::to_string(i) + " is out of range");
    out[i] = f;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- LoadContext

std::string LoadContext::Where() const {
  std::string where = file_ + ":";
  if (!object_.empty()) where += " object '" + object_ + "'";
  if (!component_.empty())
    where += std::string(object_.empty() ? "" : ",") + " component '" + component_ + "'";
  return where;
}

void LoadContext::Error(const std::string& message) {
  bool named = !object_.empty() || !component_.empty();
  // With neither an object nor a component set, Where() already ends in a colon, so only a space
  // is added.
  errors_.push_back(Where() + (named ? ": " : " ") + message);
}

void LoadContext::FieldError(const std::string& field, const std::string& message) {
  std::string where = Where();
  bool named = !object_.empty() || !component_.empty();
  errors_.push_back(where + (named ? ", " : " ") + "field '" + field + "': " + message);
}

// These messages are appended as they stand, without this context's file or field; ReadAsset
// follows them with a located error of its own.
void LoadContext::AddErrors(const std::vector<std::string>& errors) {
  errors_.insert(errors_.end(), errors.begin(), errors.end());
}

// ---------------------------------------------------------------- FieldReader

FieldReader::Kind FieldReader::kind() const {
  // Follows how the number was parsed, not its value: 3.0 is Kind::Number, although Read(int&)
  // accepts it.
  const json& j = J(json_);
  switch (j.type()) {
    case json::value_t::null: return Kind::Null;
    case json::value_t::boolean: return Kind::Bool;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return Kind::Integer;
    case json::value_t::number_float: return Kind::Number;
    case json::value_t::string: return Kind::String;
    case json::value_t::array: return Kind::Array;
    default: return Kind::Object;
  }
}

// The false result lets a reader report and leave in one return statement. The message stays in
// the shared context, so failed() is true from then on.
bool FieldReader::Fail(const std::string& message) const {
  context_->FieldError(field_, message);
  return false;
}

bool FieldReader::Read(bool& out) const {
  const json& j = J(json_);
  if (!j.is_boolean()) return Fail("expected true or false, got " + Describe(j));
  out = j.get<bool>();
  return true;
}

bool FieldReader::Read(int& out) const {
  const json& j = J(json_);
  if (j.is_number_float()) {
    double v = j.get<double>();
    // Accepts 3.0 or 1e3 and refuses 2.5. The range is tested before the cast, since converting an
    // out-of-range double to int is undefined.
    if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
        v <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(v);
      return true;
    }
    return Fail("expected a whole number, got " + Describe(j));
  }
  // Must come before the is_number_integer test, which is also true for unsigned values. Read as
  // int64, 18446744073709551615 would turn into -1 and pass the range check.
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return Fail("the number is out of range");
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return Fail("the number is out of range");
    out = static_cast<int>(v);
    return true;
  }
  return Fail("expected a whole number, got " + Describe(j));
}

bool FieldReader::Read(float& out) const {
  double v = 0;
  // ReadNumber has already reported the problem; calling Fail here would list it twice.
  if (!ReadNumber(*this, J(json_), v)) return false;
  float f = static_cast<float>(v);
  if (!std::isfinite(f)) return Fail("the number is out of range");
  out = f;
  return true;
}

bool FieldReader::Read(double& out) const { return ReadNumber(*this, J(json_), out); }

bool FieldReader::Read(std::string& out) const {
  const json& j = J(json_);
  if (!j.is_string()) return Fail("expected a string, got " + Describe(j));
  out = j.get<std::string>();
  return true;
}

bool FieldReader::Read(Vec2& out) const {
  float v[2] = {0, 0};
  if (!ReadFloats(*this, J(json_), 2, 2, v, "[x, y]")) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldReader::Read(Vec3& out, float defaultZ) const {
  float v[3] = {0, 0, defaultZ};
  if (!ReadFloats(*this, J(json_), 2, 3, v, "[x, y] or [x, y, z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldReader::Read(Color& out) const {
  // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
  float v[4] = {0, 0, 0, 1};
  if (!ReadFloats(*this, J(json_), 3, 4, v, "[r, g, b, a]")) return false;
  for (float c : v) {
    if (c < 0 || c > 1) return Fail("colour channels go from 0 to 1");
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldReader::Read(Rect& out) const {
  float v[4] = {0, 0, 0, 0};
  if (!ReadFloats(*this, J(json_), 4, 4, v, "[x, y, width, height]")) return false;
  if (v[2] < 0 || v[3] < 0) return Fail("a rectangle's width and height cannot be negative");
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// Tries each name even after a failure, so one load reports all the unknown layers, each under its
// own index. The mask is copied out only if all resolve; an empty list gives an empty mask, and a
// repeated name changes nothing.
bool FieldReader::Read(LayerMask& out) const {
  std::vector<FieldReader> names;
  if (!Elements(names)) return false;
  LayerMask mask;
  bool ok = true;
  for (const FieldReader& name : names) {
    int layer = 0;
    if (name.ReadLayer(layer)) {
      // Layer 3 sets bit value 8. The shift needs a layer below 32, the width of the mask.
      mask.bits |= 1u << layer;
    } else {
      ok = false;
    }
  }
  if (ok) out = mask;
  return ok;
}

bool FieldReader::ReadLayer(int& out) const {
  const json& j = J(json_);
  if (!j.is_string()) return Fail("expected a layer name, got " + Describe(j));
  std::string name = j.get<std::string>();
  int layer = Layers::NameToLayer(name);
  if (layer < 0) return Fail("unknown layer '" + name + "'");
  out = layer;
  return true;
}

bool FieldReader::ReadEnum(const EnumTable& table, long long& out) const {
  const json& j = J(json_);
  // EnumTableOf creates its table empty, so an enum whose names were never filled in ends here.
  if (table.entries.empty()) return Fail("its enum type has no registered names");
  std::string names;
  for (const auto& [label, value] : table.entries) names += (names.empty() ? "" : ", ") + label;
  if (!j.is_string()) return Fail("expected one of " + names + ", got " + Describe(j));
  std::string label = j.get<std::string>();
  // The match is exact, including case, and the first entry wins if a label occurs twice.
  for (const auto& [l, value] : table.entries) {
    if (l == label) {
      out = value;
      return true;
    }
  }
  return Fail("'" + label + "' is not a " + table.name + " (one of " + names + ")");
}

// Child readers keep addresses of the array's elements, so the tree must not change while they are
// in use. Names build up through nesting: element 1 of "doors" is "doors[1]", and its member
// "target" becomes "doors[1].target".
bool FieldReader::Elements(std::vector<FieldReader>& out) const {
  const json& j = J(json_);
  if (!j.is_array()) return Fail("expected a list, got " + Describe(j));
  out.clear();
  for (size_t i = 0; i < j.size(); ++i)
    out.emplace_back(*context_, &j[i], field_ + "[" + std::to_string(i) + "]");
  return true;
}

bool FieldReader::Members(std::vector<std::pair<std::string, FieldReader>>& out) const {
  const json& j = J(json_);
  if (!j.is_object()) return Fail("expected an object { \"field\": value, ... }, got " + Describe(j));
  out.clear();
  for (auto it = j.begin(); it != j.end(); ++it)
    out.emplace_back(it.key(), FieldReader(*context_, &it.value(), field_ + "." + it.key()));
  return true;
}

bool FieldReader::ReadObjectRef(int& object, bool& isNull) const {
  const json& j = J(json_);
  isNull = j.is_null();
  // On null the index is left untouched, so callers must look at isNull before using it. Testing
  // null first also lets an empty reference load where there is no scope.
  if (isNull) return true;
  if (!j.is_string()) return Fail("expected a reference \"@path\", got " + Describe(j));
  if (!context_->scope()) return Fail("object references only work inside a template");
  std::string error;
  if (!context_->scope()->ResolveObject(j.get<std::string>(), object, error)) return Fail(error);
  return true;
}

// Yields positions in the template, not pointers; the codec looks them up in the InstanceTable for
// each new instance. The matcher lets the scope test a candidate against the field's declared
// type.
bool FieldReader::ReadComponentRef(const ComponentMatcher& matcher, ComponentSlot& slot, bool& isNull) const {
  const json& j = J(json_);
  isNull = j.is_null();
  if (isNull) return true;
  if (!j.is_string()) return Fail("expected a reference \"@path:Type\", got " + Describe(j));
  if (!context_->scope()) return Fail("component references only work inside a template");
  std::string error;
  if (!context_->scope()->ResolveComponent(j.get<std::string>(), matcher, slot, error)) return Fail(error);
  return true;
}

bool FieldReader::ReadAssetRef(AssetRef& out) const {
  const json& j = J(json_);
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return Fail("expected an asset GUID or content path, got " + Describe(j));
  if (!context_->assets()) return Fail("asset references need the asset system");
  std::string error;
  if (!context_->assets()->ResolveRef(j.get<std::string>(), out, error)) return Fail(error);
  return true;
}

bool FieldReader::ReadAsset(std::type_index type, std::shared_ptr<void>& out) const {
  const json& j = J(json_);
  // Null is settled here because ReadAssetRef would accept it and return an empty reference, which
  // would then go on to the loader.
  if (j.is_null()) {
    out.reset();
    return true;
  }
  AssetRef ref;
  if (!ReadAssetRef(ref)) return false;
  std::vector<std::string> errors;
  // ReadAssetRef succeeded on a non-null value, so assets() is known to be set. The codec casts
  // the result statically to the requested type, so the loader has to return an object of that
  // type.
  out = context_->assets()->LoadUntyped(ref, type, errors);
  if (!out) {
    // The loader's own errors come first, then the field that asked for the asset.
    context_->AddErrors(errors);
    return Fail("the " + ComponentRegistry::NameOf(type) + " '" + ref.ToString() + "' could not be loaded");
  }
  return true;
}

}  // namespace engine
