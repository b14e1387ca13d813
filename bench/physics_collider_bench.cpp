#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

// A wavy, concave outline like a piece after a few strokes; `phase` shifts the waves so every
// rebuild sees a new shape.
std::vector<engine::Vec2> Outline(int vertices, float phase) {
  std::vector<engine::Vec2> ring;
  for (int i = 0; i < vertices; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(vertices);
    float r = 4.0f + 0.8f * std::sin(7.0f * a + phase) + 0.3f * std::sin(23.0f * a);
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return ring;
}

// New paths on a dynamic piece, then the sync a query or step does: decomposition into convex
// pieces, Box2D fixtures and the body's mass.
void BM_RebuildPolygonCollider(benchmark::State& state) {
  engine::Runtime rt;
  auto* go = rt.scene().CreateGameObject("Piece");
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetUseAutoMass(true);
  auto* collider = go->AddComponent<engine::PolygonCollider2D>();
  auto& world = engine::PhysicsWorld::Of(rt);
  const int n = static_cast<int>(state.range(0));
  const std::vector<engine::Vec2> shapes[2] = {Outline(n, 0), Outline(n, 0.5f)};
  int which = 0;
  for (auto _ : state) {
    collider->SetPoints(shapes[which]);
    which ^= 1;
    world.SyncTransforms();
    benchmark::DoNotOptimize(body->mass());
  }
  state.counters["fixtures"] = collider->shapeCount();
}
BENCHMARK(BM_RebuildPolygonCollider)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
