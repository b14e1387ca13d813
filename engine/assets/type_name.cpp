/*
 * Turns compiler type names into readable ones and can strip the outer namespaces from them.
 */
#include "engine/assets/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free. On failure the mangled name is
  // returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

std::string DemangledName(const std::type_info& type) { return Demangle(type.name()); }
std::string DemangledName(std::type_index type) { return Demangle(type.name()); }

std::string WithoutNamespace(const std::string& name) {
  // Skip separators inside template arguments: only the outermost qualification goes.
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // For "A::B<C::D>" the cut lands at 3; the inner "::" has depth 1 and is skipped, leaving
    // "B<C::D>".
    if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

}  // namespace engine
