/*
 * Keeps one process-wide table of classes, found by content name or by C++ type, and builds data
 * assets from JSON with it. Registration makes or resets a TypeInfo, and the builder then adds its
 * fields. Loading first compiles each JSON key into an assignment and creates the object only when
 * no error was recorded. Entries are not removed, so TypeInfo pointers last as long as the table.
 * There is no locking here, so registration must not overlap lookups on other threads.
 */
#include "engine/assets/component_registry.h"

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/json_file.h"
#include "engine/assets/type_name.h"
#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

std::string detail::NumberText(double value) {
  // Default stream formatting keeps six significant digits and drops trailing zeros: 100.0 gives
  // "100", and 0.1f widened to double gives "0.1".
  std::ostringstream out;
  out << value;
  return out.str();
}

namespace {

// `types` owns the entries and both maps borrow them. The unique_ptr keeps each address fixed
// while the vector grows.
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, TypeInfo*> byName;
  std::map<std::type_index, TypeInfo*> byType;
};

// Built on first call, so it is ready even for registrations made during static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string FieldList(const TypeInfo& info) {
  std::string names;
  for (const FieldInfo& f : info.fields()) names += (names.empty() ? "" : ", ") + f.name;
  return names.empty() ? info.name() + " has no fields" : info.name() + " has " + names;
}

// Errors gather in the context and are copied to the source at each failing exit; a new early
// return must copy them too.
std::shared_ptr<void> LoadDataAsset(const TypeInfo& info, const AssetSource& source) {
  auto doc = JsonFile::Read(source.file, source.display, *source.errors);
  if (!doc) return nullptr;
  const json& root = *static_cast<const json*>(doc->root());
  LoadContext context(source.display, source.assets);
  for (const JsonDuplicate& d : doc->duplicates())
    context.Error("duplicate key '" + d.key + "' in " + FormatJsonLocation(d.where));

  if (!root.is_object()) {
    context.Error("a data asset is an object { \"type\": \"" + info.name() + "\", fields... }");
    source.errors->insert(source.errors->end(), context.errors().begin(), context.errors().end());
    return nullptr;
  }
  auto type = root.find("type");
  if (type == root.end() || !type->is_string()) {
    context.Error("needs \"type\": \"" + info.name() + "\"");
  } else if (type->get<std::string>() != info.name()) {
    context.Error("holds a " + type->get<std::string>() + " where a " + info.name() + " is expected");
  }
  // Stops before the fields, so a file of the wrong type does not also report each of its keys as
  // unknown.
  if (context.failed()) {
    source.errors->insert(source.errors->end(), context.errors().begin(), context.errors().end());
    return nullptr;
  }

  // Compiling everything before creating anything reports all bad fields in one pass and never
  // leaves a half-filled asset.
  std::vector<Assignment> assignments;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "type") continue;
    const FieldInfo* field = info.FindField(it.key());
    if (!field) {
      context.FieldError(it.key(), "unknown field (" + FieldList(info) + ")");
      continue;
    }
    FieldReader reader(context, &it.value(), it.key());
    if (Assignment a = field->compile(reader)) assignments.push_back(std::move(a));
  }
  if (context.failed()) {
    source.errors->insert(source.errors->end(), context.errors().begin(), context.errors().end());
    return nullptr;
  }
  TypeInfo::Made made = info.Create();
  InstanceTable none;
  // JSON objects iterate in key order, not file order, so setters must not depend on the order in
  // which content lists them.
  for (const Assignment& a : assignments) a(made.fields, none);
  return made.data;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  for (const FieldInfo& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const Component* TypeInfo::Probe() const {
  // Made on first use and kept. Data classes are skipped because their instances hold no
  // component.
  if (!probe_ && isComponent_ && create_) probe_ = create_().component;
  return probe_.get();
}

void TypeInfo::AddField(FieldInfo field) {
  if (field.name.empty()) {
    Log::Error("a field of '" + name_ + "' was registered without a name");
    return;
  }
  for (FieldInfo& f : fields_) {
    if (f.name == field.name) {
      Log::Error("field '" + field.name + "' of '" + name_ + "' is registered twice; the later one is used");
      // Replacing in place keeps names unique, which FindField relies on as it returns the first
      // match.
      f = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

// With "Door" registered for class A, "Door" for class B and "Gate" for class A both give null,
// while "Door" for A again gives the same entry, emptied. Builders ignore their calls when given
// null.
TypeInfo* ComponentRegistry::Add(const std::string& name, std::type_index type, bool isComponent) {
  Registry& r = TheRegistry();
  auto byName = r.byName.find(name);
  auto byType = r.byType.find(type);
  if (byName != r.byName.end() && byName->second->type() != type) {
    Log::Error("type name '" + name + "' is already registered for " + DemangledName(byName->second->type()) +
               "; " + DemangledName(type) + " is left out");
    return nullptr;
  }
  if (byType != r.byType.end() && byType->second->name() != name) {
    Log::Error(DemangledName(type) + " is already registered as '" + byType->second->name() + "', not '" +
               name + "'");
    return nullptr;
  }
  // The entry is reused, not replaced, because data loaders and other callers hold its address.
  // The probe goes too, as the old factory made it.
  if (byType != r.byType.end()) {
    // Registered again: start over so the new registration is the whole truth.
    TypeInfo* info = byType->second;
    info->fields_.clear();
    info->probe_.reset();
    info->create_ = nullptr;
    info->isInstance_ = nullptr;
    return info;
  }
  // Plain new is needed because the constructor is private and make_unique is not a friend.
  r.types.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(name, type, isComponent)));
  TypeInfo* info = r.types.back().get();
  r.byName[name] = info;
  r.byType.emplace(type, info);
  return info;
}

// The loader keeps a pointer, not a copy: it is registered before the builder adds any fields and
// must see them when a file loads.
void ComponentRegistry::RegisterDataLoader(const TypeInfo& info) {
  const TypeInfo* p = &info;
  AssetTypes::RegisterUntyped(info.type(), info.name(),
                              [p](const AssetSource& source) { return LoadDataAsset(*p, source); });
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

// Matches the exact dynamic type, so an unregistered subclass of a registered component gives
// null.
const TypeInfo* ComponentRegistry::Of(const Component& component) { return Find(typeid(component)); }

std::string ComponentRegistry::NameOf(std::type_index type) {
  if (const TypeInfo* info = Find(type)) return info->name();
  if (const AssetTypes::Entry* entry = AssetTypes::Find(type)) return entry->name;
  return WithoutNamespace(DemangledName(type));
}

}  // namespace engine
