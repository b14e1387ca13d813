#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace element_test {

using engine::Vec2;

inline constexpr int kFramesPerSecond = 60;
inline int Frames(double seconds) { return static_cast<int>(seconds * kFramesPerSecond + 0.5); }

// A static box collider, a trigger unless `solid`.
inline engine::GameObject* StaticBox(engine::Runtime& rt, const std::string& name, Vec2 position, Vec2 size,
                                     bool solid = false) {
  auto* go = rt.scene().CreateGameObject(name);
  go->transform().SetPosition({position.x, position.y, 0});
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(!solid);
  return go;
}

// A dynamic body of the given mass that floats where it is put (no gravity) unless `falls`.
inline engine::GameObject* Body(engine::Runtime& rt, const std::string& name, Vec2 position, float mass,
                                const std::string& tag = "Puzzle", bool falls = false) {
  auto* go = rt.scene().CreateGameObject(name);
  go->SetTag(tag);
  go->transform().SetPosition({position.x, position.y, 0});
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetMass(mass);
  if (!falls) body->SetGravityScale(0);
  go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  return go;
}

inline void MoveTo(engine::GameObject* go, Vec2 position) {
  go->transform().SetPosition({position.x, position.y, 0});
}

}  // namespace element_test

namespace element_test {

// Adds a component and lets `configure` set its editor fields before it wakes, as a template does.
template <class T, class F>
T* AddConfigured(engine::Runtime& rt, engine::GameObject* go, F configure) {
  engine::Runtime::AwakeSuspension hold(rt);
  T* component = go->AddComponent<T>();
  configure(*component);
  return component;
}

}  // namespace element_test
