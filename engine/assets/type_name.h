#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Readable C++ name of a type ("Infrastructure::ErasingGame"), for error messages.
std::string DemangledName(const std::type_info& type);
std::string DemangledName(std::type_index type);
// The name without its namespaces ("ErasingGame").
std::string WithoutNamespace(const std::string& name);

template <class T>
std::string TypeDisplayName() {
  return DemangledName(typeid(T));
}

}  // namespace engine
