#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_filter2d.h"

class b2Body;
class b2Contact;
class b2World;
struct b2Transform;

namespace engine {

class Joint2D;
class Rigidbody2D;
class Runtime;

// Who steps the world: the engine at every fixed step, or the game through Simulate.
enum class SimulationMode2D { FixedUpdate, Script };

// The 2D simulation of one runtime, made on first use and destroyed with the runtime.
// Box2D is compiled with b2_maxTranslation 2 units and b2_maxRotation 90 degrees per step; the
// speed caps here are enforced on top by clamping velocities after every step.
class PhysicsWorld {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Runtime& runtime);
  // The world of Runtime::Current(); null when there is no runtime.
  static PhysicsWorld* Current();

  Runtime& runtime() const { return runtime_; }

  // ---- settings ----
  Vec2 gravity() const;
  void SetGravity(Vec2 value);
  SimulationMode2D simulationMode() const { return mode_; }
  void SetSimulationMode(SimulationMode2D mode) { mode_ = mode; }
  // The runtime's fixed step, in seconds.
  float fixedDeltaTime() const;
  void SetFixedDeltaTime(float seconds);
  // Largest distance a body may travel in one step, in units.
  float maxTranslationSpeed() const { return maxTranslation_; }
  void SetMaxTranslationSpeed(float unitsPerStep);
  // Largest angle a body may turn in one step, in degrees.
  float maxRotationSpeed() const { return maxRotation_; }
  void SetMaxRotationSpeed(float degreesPerStep);

  // Advances the world by `seconds` and delivers its events. Only in script mode, and never from
  // inside a physics message.
  bool Simulate(float seconds);
  std::int64_t stepCount() const { return steps_; }

  // ---- layer collision matrix (symmetric; every pair collides at first) ----
  std::uint32_t GetLayerCollisionMask(int layer) const;
  // Layer collides exactly with the layers in mask; the other rows follow so the matrix stays
  // symmetric.
  void SetLayerCollisionMask(int layer, std::uint32_t mask);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const;

  // ---- queries (they see every change made so far, shapes and script moves included) ----
  int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, ColliderList& results);
  // The first collider, in creation order, overlapping the box; triggers included.
  Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask = kAllLayers);
  int OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
                    ColliderList& results);
  // The first collider, in creation order, containing the point; triggers included.
  Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
  int OverlapPointAll(Vec2 point, const ContactFilter2D& filter, ColliderList& results);

  // Brings the simulation up to date with the scene: script moves, shape changes, joints.
  void SyncTransforms();

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class Joint2D;
  class Listener;
  class Filter;
  class Destruction;

  struct PairState {
    Ref<Collider2D> a, b;  // a has the lower id
    int touching = 0;
    bool trigger = false;
    bool suspended = false;  // fixtures were rebuilt; the next step tells whether they still touch
    std::int64_t suspendedAt = 0;
    bool enteredThisStep = false;
  };
  struct PendingEvent {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit } kind;
    Ref<Collider2D> a, b;
    // Kept apart from the handles: an exit is still told about a side that is gone by then.
    std::uint64_t aId = 0, bId = 0;
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal;            // from a towards b
    Vec2 relativeVelocity;  // b's velocity minus a's
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  // While alive, contacts destroyed by rebuilding fixtures do not report exits at once.
  class RebuildScope {
   public:
    explicit RebuildScope(PhysicsWorld& world) : world_(world) { ++world_.rebuilding_; }
    ~RebuildScope() { --world_.rebuilding_; }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

   private:
    PhysicsWorld& world_;
  };

  b2World& box2d() { return *world_; }
  b2Body* ground() const { return ground_; }
  bool locked() const;
  void Step(float seconds);
  void ClampSpeeds(float seconds);
  void WriteBackTransforms();
  void ResolveSuspendedPairs();
  void DeliverEvents();
  void BeginContact(b2Contact* contact);
  void EndContact(b2Contact* contact);
  void RefilterAll();
  void QueryShapes(const Collider2D* self, const physics_detail::FrameShapes& shapes,
                   const b2Transform& transform, const ContactFilter2D& filter, ColliderList& results);

  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Joint2D* joint);
  void Unregister(Joint2D* joint);

  Runtime& runtime_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<Destruction> destruction_;
  b2Body* ground_ = nullptr;
  int hookToken_ = 0;

  SimulationMode2D mode_ = SimulationMode2D::FixedUpdate;
  float maxTranslation_ = 100;
  float maxRotation_ = 360;
  std::array<std::uint32_t, Layers::kCount> masks_;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;

  std::map<PairKey, PairState> pairs_;
  std::vector<PendingEvent> events_;
  int rebuilding_ = 0;
  bool proxiesChanged_ = false;
  bool stepping_ = false;
  bool delivering_ = false;
  std::int64_t steps_ = 0;
};

}  // namespace engine
