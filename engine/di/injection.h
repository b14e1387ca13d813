#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/di/container.h"

namespace engine::di {

// Calls one component type's Construct with arguments from a container.
using Injector = std::function<void(Component&, Container&)>;

void RegisterInjector(std::type_index type, Injector injector);
// The injector of exactly this dynamic type, or null.
const Injector* FindInjector(std::type_index type);

namespace detail {
template <class Arg>
Arg ResolveArg(Container& container) {
  if constexpr (std::is_pointer_v<Arg>) {
    return &container.Resolve<std::remove_cv_t<std::remove_pointer_t<Arg>>>();
  } else {
    return container.Resolve<std::remove_cvref_t<Arg>>();
  }
}
}  // namespace detail

// Registers T's injection method; its parameter types come from the member pointer, and each
// pointer or reference parameter is resolved from the container, left to right. A derived class
// may register a base's method.
template <class T, class C, class... Args>
void RegisterConstruct(void (C::*method)(Args...)) {
  static_assert(std::is_base_of_v<Component, T>, "RegisterConstruct is for components");
  static_assert(std::is_base_of_v<C, T>, "the method must belong to T or a base of T");
  static_assert(((std::is_pointer_v<Args> || std::is_lvalue_reference_v<Args>)&&...),
                "Construct takes its dependencies by pointer or reference");
  RegisterInjector(typeid(T), [method](Component& component, Container& container) {
    T& self = dynamic_cast<T&>(component);
    // Braces fix the order: dependencies are resolved (and made) left to right.
    std::tuple<Args...> args{detail::ResolveArg<Args>(container)...};
    std::apply([&](auto&... a) { (self.*method)(a...); }, args);
  });
}

}  // namespace engine::di
