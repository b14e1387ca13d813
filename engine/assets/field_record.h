#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/reflection.h"

namespace engine {

// Base of a plain record edited inside a component's field (a list of switch records, say). Its
// fields are registered with ComponentRegistry::RegisterRecord and read from a JSON object, with
// the same checks and error messages as a component's.
struct FieldRecord {};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_base_of_v<FieldRecord, T>>> {
  static constexpr bool supported = true;
  // A record may hold references, which only an instance can resolve.
  static constexpr bool constant = false;
  static bool Compile(const FieldReader& reader, Producer<T>& out) {
    const TypeInfo* info = ComponentRegistry::Find(typeid(T));
    if (!info) return reader.Fail("the record type " + TypeDisplayName<T>() + " is not registered");
    std::vector<std::pair<std::string, FieldReader>> members;
    if (!reader.Members(members)) return false;
    std::vector<Assignment> assignments;
    bool ok = true;
    for (const auto& [key, member] : members) {
      const FieldInfo* field = info->FindField(key);
      if (!field) {
        std::string names;
        for (const FieldInfo& f : info->fields()) names += (names.empty() ? "" : ", ") + f.name;
        ok = member.Fail("unknown field of " + info->name() + " (it has " + names + ")") && ok;
        continue;
      }
      Assignment assign = field->compile(member);
      if (!assign) {
        ok = false;
        continue;
      }
      assignments.push_back(std::move(assign));
    }
    if (!ok) return false;
    out = [assignments](const InstanceTable& t) {
      T value{};
      for (const Assignment& assign : assignments) assign(&value, t);
      return value;
    };
    return true;
  }
};

}  // namespace engine
