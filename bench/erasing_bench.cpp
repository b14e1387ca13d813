// The erasing work of a frame: a held-finger erase step over every erasable mesh of a level, and
// the finger-up slice that turns a cut mesh into falling pieces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/display.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/physic_line_builder.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/geometry/polygons_executor.h"
#include "game/geometry/vector_ex.h"

namespace {

std::unique_ptr<engine::Display>& Display() {
  static std::unique_ptr<engine::Display> display = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions options;
    options.headless = true;
    return engine::Display::Create(options);
  }();
  return display;
}

std::shared_ptr<engine::Sprite> Picture() {
  static std::shared_ptr<engine::Sprite> sprite = [] {
    std::vector<uint8_t> pixels(100 * 100 * 4, 255);
    auto texture = engine::Texture::FromPixels(100, 100, pixels, "picture");
    return engine::Sprite::Create(texture, {0, 0, 100, 100}, {0.5f, 0.5f}, 25);
  }();
  return sprite;
}

// A round outline of n vertices as a picture's traced outline gives it: pixel-sized roughness, which
// the per-frame simplification smooths away after the first frame.
std::vector<engine::Vec2> Traced(int n, float radius) {
  std::vector<engine::Vec2> points;
  unsigned seed = 12345;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    const float r = radius + 0.005f * static_cast<float>((seed >> 16) % 3);
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

// Every other vertex dented deeper than the simplification tolerance, so no vertex is ever removed:
// a worst case for the clipping library, whose cost grows with the square of the shape's turns.
std::vector<engine::Vec2> Jagged(int n, float radius) {
  std::vector<engine::Vec2> points;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    const float r = radius + ((i % 2) ? 0.05f : 0.0f);
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

PolygonCut::PhysicalErasableMesh* MakeErasable(engine::Runtime& rt, engine::GameObject* level,
                                               engine::Vec2 at, const engine::PolygonPaths& paths) {
  engine::GameObject* go = rt.scene().CreateGameObject("Erasable", level);
  go->transform().SetPosition({at.x, at.y, 0});
  go->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture());
  auto* collider = go->AddComponent<engine::PolygonCollider2D>();
  collider->SetPathCount(static_cast<int>(paths.size()));
  for (size_t i = 0; i < paths.size(); ++i) collider->SetPath(static_cast<int>(i), paths[i]);
  auto* mesh = go->AddComponent<PolygonCut::PhysicalErasableMesh>();
  mesh->areaThresholdToReset = 0;
  mesh->Init();
  return mesh;
}

ErasingDrawingController* MakeEraser(engine::Runtime& rt) {
  engine::Runtime::AwakeSuspension hold(rt);
  engine::GameObject* go = rt.scene().CreateGameObject("Eraser");
  auto* eraser = go->AddComponent<ErasingDrawingController>();
  engine::GameObject* pointer = rt.scene().CreateGameObject("Pointer", go);
  eraser->_pointerTransform = pointer;
  eraser->_pointerSprite = pointer->AddComponent<engine::SpriteRenderer>();
  eraser->_meshFilter = go->AddComponent<engine::MeshFilter>();
  eraser->_meshRenderer = go->AddComponent<engine::MeshRenderer>();
  eraser->_particlesTransform = pointer;
  eraser->_particleSystem = pointer->AddComponent<engine::ParticleSystem>();
  return eraser;
}

// Args: erasable meshes, vertices of each.
void HeldFrames(benchmark::State& state, std::vector<engine::Vec2> (*shape)(int, float)) {
  if (!Display()) return state.SkipWithError("no display");
  const int meshes = static_cast<int>(state.range(0));
  const int vertices = static_cast<int>(state.range(1));
  engine::Runtime rt;
  engine::GameObject* level = rt.scene().CreateGameObject("Level");
  std::vector<PolygonCut::PhysicalErasableMesh*> erasables;
  for (int i = 0; i < meshes; ++i) {
    const engine::Vec2 at{-4.0f + 3.6f * static_cast<float>(i % 4), -9.0f + 3.6f * static_cast<float>(i / 4)};
    erasables.push_back(MakeErasable(rt, level, at, {shape(vertices, 1.5f)}));
  }
  ErasingDrawingController* eraser = MakeEraser(rt);
  // The finger circles in a free corner: every mesh still runs its full simplification and cut.
  // One frame first: it builds the colliders' physics shapes and simplifies the traced outlines,
  // which happens once per level (FirstHeldFrameCut measures the latter).
  eraser->Move({5, 10}, true);
  for (auto* m : erasables) m->Erase(*eraser, TouchPhase::Moved, false);
  int frame = 0;
  for (auto _ : state) {
    const float a = 0.3f * static_cast<float>(frame++);
    eraser->Move({4 + std::cos(a), 10 + std::sin(a)}, true);
    for (auto* m : erasables) m->Erase(*eraser, TouchPhase::Moved, false);
  }
  // Vertices each shape keeps from frame to frame.
  state.counters["kept_vertices"] =
      static_cast<double>(erasables.front()->Executor()->LastSolution().front().size());
}

void HeldFrameEraseStep(benchmark::State& state) { HeldFrames(state, Traced); }
BENCHMARK(HeldFrameEraseStep)
    ->ArgsProduct({{1, 5, 20}, {50, 500, 5000}})
    ->ArgNames({"meshes", "vertices"})
    ->Unit(benchmark::kMicrosecond);

void HeldFrameEraseStepJagged(benchmark::State& state) { HeldFrames(state, Jagged); }
BENCHMARK(HeldFrameEraseStepJagged)
    ->ArgsProduct({{1}, {50, 500, 5000, 20000}})
    ->ArgNames({"meshes", "vertices"})
    ->Unit(benchmark::kMicrosecond);

// A held frame whose stroke circles over the edge of one jagged shape, wide enough that the eraser
// only bites its edge: the shape is cut every frame. Arg: vertices.
constexpr float kWideRadius = 4.0f;
void HeldFrameEraseStepJaggedTouched(benchmark::State& state) {
  if (!Display()) return state.SkipWithError("no display");
  engine::Runtime rt;
  engine::GameObject* level = rt.scene().CreateGameObject("Level");
  PolygonCut::PhysicalErasableMesh* mesh =
      MakeErasable(rt, level, {0, 0}, {Jagged(static_cast<int>(state.range(0)), kWideRadius)});
  ErasingDrawingController* eraser = MakeEraser(rt);
  eraser->Move({kWideRadius, 0}, true);
  mesh->Erase(*eraser, TouchPhase::Moved, false);
  int frame = 0;
  for (auto _ : state) {
    const float a = 0.3f * static_cast<float>(frame++);
    eraser->Move({kWideRadius + 0.1f * std::cos(a), 0.1f * std::sin(a)}, true);
    mesh->Erase(*eraser, TouchPhase::Moved, false);
  }
  if (!mesh->WasInteracted()) state.SkipWithError("the stroke never touched the shape");
  size_t kept = 0;
  for (const auto& path : mesh->Executor()->LastSolution()) kept += path.size();
  state.counters["kept_vertices"] = static_cast<double>(kept);
}
BENCHMARK(HeldFrameEraseStepJaggedTouched)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMicrosecond);

// One jagged erasable's level: start (outline, collider, mesh and clip state), the first frame the
// finger touches it, and the finger-up that rebuilds it. Arg: vertices.
enum class JaggedStep { LevelStart, FirstTouchingFrame, FingerUp };
void JaggedMesh(benchmark::State& state, JaggedStep step) {
  if (!Display()) return state.SkipWithError("no display");
  const std::vector<engine::Vec2> outline = Jagged(static_cast<int>(state.range(0)), kWideRadius);
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Runtime rt;
      engine::GameObject* level = rt.scene().CreateGameObject("Level");
      ErasingDrawingController* eraser = MakeEraser(rt);
      if (step == JaggedStep::LevelStart) state.ResumeTiming();
      PolygonCut::PhysicalErasableMesh* mesh = MakeErasable(rt, level, {0, 0}, {outline});
      // The collider's physics shape is built at the first query or step of the level.
      benchmark::DoNotOptimize(mesh->GetComponent<engine::PolygonCollider2D>()->shapeCount());
      if (step == JaggedStep::LevelStart) state.PauseTiming();
      if (step == JaggedStep::FirstTouchingFrame) state.ResumeTiming();
      eraser->Move({kWideRadius, 0}, true);
      mesh->Erase(*eraser, TouchPhase::Moved, false);
      if (step == JaggedStep::FirstTouchingFrame) state.PauseTiming();
      if (step == JaggedStep::FingerUp) state.ResumeTiming();
      mesh->Erase(*eraser, TouchPhase::Ended, false);
      if (step == JaggedStep::FingerUp) state.PauseTiming();
      if (!mesh->WasInteracted()) state.SkipWithError("the stroke never touched the shape");
    }
    state.ResumeTiming();
  }
}
void JaggedLevelStart(benchmark::State& state) { JaggedMesh(state, JaggedStep::LevelStart); }
void JaggedFirstTouchingFrame(benchmark::State& state) { JaggedMesh(state, JaggedStep::FirstTouchingFrame); }
void JaggedFingerUp(benchmark::State& state) { JaggedMesh(state, JaggedStep::FingerUp); }
BENCHMARK(JaggedLevelStart)->Arg(5000)->Arg(20000)->ArgName("vertices")->Unit(benchmark::kMillisecond);
BENCHMARK(JaggedFirstTouchingFrame)
    ->Arg(5000)
    ->Arg(20000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(JaggedFingerUp)->Arg(5000)->Arg(20000)->ArgName("vertices")->Unit(benchmark::kMillisecond);

// The first held frame of a level: each shape is simplified from its full outline. Arg: vertices.
void FirstHeldFrameCut(benchmark::State& state) {
  const std::vector<engine::Vec2> outline = Traced(static_cast<int>(state.range(0)), 1.5f);
  PolygonCut::Path64 shape;
  for (engine::Vec2 p : outline) shape.push_back(VectorEx::ToVector2i(p));
  PhysicLineBuilder stroke;
  stroke.BuildPoint({4, 10});
  for (auto _ : state) {
    PolygonCut::Paths64 cut = PolygonCut::PolygonsExecutor::CreateSolution(
        PolygonCut::SimplifyPaths({shape}, PolygonCut::PolygonsExecutor::kSimplifyEpsilon),
        *stroke.GetVertices());
    benchmark::DoNotOptimize(cut);
  }
}
BENCHMARK(FirstHeldFrameCut)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->ArgName("vertices")
    ->Unit(benchmark::kMicrosecond);

// Arg: pieces the finger-up cuts off.
void FingerUpSlice(benchmark::State& state) {
  if (!Display()) return state.SkipWithError("no display");
  const int pieces = static_cast<int>(state.range(0));
  engine::PolygonPaths islands;
  for (int i = 0; i < pieces; ++i) {
    const float x = -5 + 1.0f * static_cast<float>(i % 10), y = -5 + 1.0f * static_cast<float>(i / 10);
    islands.push_back({{x, y}, {x + 0.7f, y}, {x + 0.7f, y + 0.7f}, {x, y + 0.7f}});
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Runtime rt;
      engine::GameObject* level = rt.scene().CreateGameObject("Level");
      PolygonCut::PhysicalErasableMesh* mesh = MakeErasable(rt, level, {0, 0}, islands);
      ErasingDrawingController* eraser = MakeEraser(rt);
      // A stroke that nicks the first island.
      eraser->Move({-5.6f, -5.6f}, true);
      mesh->Erase(*eraser, TouchPhase::Moved, false);
      state.ResumeTiming();
      mesh->Erase(*eraser, TouchPhase::Ended, false);
      state.PauseTiming();
      if (mesh->SolutionCount() != 0) state.SkipWithError("the mesh was not cut up");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(FingerUpSlice)
    ->Arg(2)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->ArgName("pieces")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
