/*
 * Builds box objects in a test scene and records the physics messages they receive. A test
 * attaches the log component to an object, lets the runtime step, then compares the recorded
 * strings in order of arrival. Stay messages are merely counted, so the number of steps does not
 * change the recorded list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace physics_test {

using engine::Vec2;

// Writes down every physics message it hears, as "Kind:OtherObjectName".
class MessageLog : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override { Note("TriggerEnter", other); }
  void OnTriggerStay2D(engine::Collider2D* other) override { stays++, (void)other; }
  void OnTriggerExit2D(engine::Collider2D* other) override { Note("TriggerExit", other); }
  void OnTriggerExitDestroyed2D(std::uint64_t colliderId) override {
    // Here an id stands in place of the name, because the message carries no collider to ask.
    messages.push_back("TriggerExitDestroyed:" + std::to_string(colliderId));
  }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("CollisionEnter", c.collider);
    lastCollision = c;
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c.collider); }

  // Empties the list as it returns it, so a second call gives just the messages since the first.
  std::vector<std::string> Take() { return std::exchange(messages, {}); }

  std::vector<std::string> messages;
  engine::Collision2D lastCollision;
  int stays = 0;

 private:
  void Note(const char* kind, engine::Collider2D* other) {
    // A null collider is recorded as "?", for example "TriggerEnter:?".
    messages.push_back(std::string(kind) + ":" + (other ? other->gameObject()->name() : "?"));
  }
};

// Corners run from min around the edge: (0,0) and (2,1) give (0,0), (2,0), (2,1), (0,1).
inline std::vector<Vec2> Rect(Vec2 min, Vec2 max) {
  return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

inline engine::GameObject* StaticBox(engine::Runtime& rt, const std::string& name, Vec2 position, Vec2 size) {
  auto* go = rt.scene().CreateGameObject(name);
  go->transform().SetPosition({position.x, position.y, 0});
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  return go;
}

inline engine::GameObject* DynamicBox(engine::Runtime& rt, const std::string& name, Vec2 position,
                                      Vec2 size) {
  auto* go = rt.scene().CreateGameObject(name);
  go->transform().SetPosition({position.x, position.y, 0});
  go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  return go;
}

}  // namespace physics_test
