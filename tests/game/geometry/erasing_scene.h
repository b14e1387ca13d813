/*
 * Builds small erasing levels for tests and plays eraser strokes on them. Erasables and retainers
 * hang under one level object, and the lookups search down from it, so an object made elsewhere is
 * not reached by a stroke. A test makes its erasables, initialises them itself, calls Stroke, and
 * then looks at the call counters, the pieces or the mesh area.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/geometry/sliced_object.h"
#include "game/level/puzzle_element.h"
#include "tests/engine/render/gl_test_support.h"

namespace rubout_test {

// A notify-list entry that counts its calls.
class CountingElement : public Ombrel::PuzzleElement {
 public:
  void Notify() override { ++count; }
  int count = 0;
};

// Corners run counter-clockwise from min: (0, 0) and (2, 1) give (0, 0), (2, 0), (2, 1), (0, 1).
inline std::vector<engine::Vec2> Box(engine::Vec2 min, engine::Vec2 max) {
  return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

// Area of a mesh's triangles, square units.
inline double MeshArea(const engine::Mesh& mesh) {
  // Sums half the absolute cross product of two edges per triangle, so winding does not matter, z
  // is ignored and overlapping triangles count twice. For (0, 0), (2, 0), (0, 1) that is |2 * 1 -
  // 0 * 0| / 2 = 1.
  double a = 0;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const engine::Vec3 p = v[t[i]], q = v[t[i + 1]], r = v[t[i + 2]];
    a += std::abs((double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x)) / 2;
  }
  return a;
}

// A level under a real runtime with real physics and GL: erasables with pictures, an eraser.
class ErasingScene : public GlTest {
 protected:
  // Plain handles to components on the erasable's game object; the struct owns none of them. Four
  // separate counters let a test tell which notify list fired.
  struct Erasable {
    PolygonCut::PhysicalErasableMesh* mesh = nullptr;
    CountingElement* touched = nullptr;
    CountingElement* interacted = nullptr;
    CountingElement* sliced = nullptr;
    CountingElement* fullyErased = nullptr;
  };

  // A picture of `pictureSize` units (left half red, right half green), pivot at its centre, whose
  // collider holds `paths` (local units). Not yet initialised.
  Erasable MakeErasable(const std::string& name, engine::Vec2 position, engine::Vec2 pictureSize,
                        const engine::PolygonPaths& paths, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = runtime.scene().CreateGameObject(name, parent ? parent : level);
    // A parent passed in should itself be under level, or Erasables and Stroke will not find the
    // new object.
    go->transform().SetPosition({position.x, position.y, 0});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(Picture(pictureSize));
    sprite->SetSortingOrder(7);
    auto* collider = go->AddComponent<engine::PolygonCollider2D>();
    collider->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) collider->SetPath(static_cast<int>(i), paths[i]);
    Erasable e;
    e.mesh = go->AddComponent<PolygonCut::PhysicalErasableMesh>();
    e.touched = go->AddComponent<CountingElement>();
    e.interacted = go->AddComponent<CountingElement>();
    e.sliced = go->AddComponent<CountingElement>();
    e.fullyErased = go->AddComponent<CountingElement>();
    e.mesh->notifyIfWasTouched = {e.touched};
    e.mesh->notifyIfWasInteracted = {e.interacted};
    e.mesh->notifyIfWasSliced = {e.sliced};
    e.mesh->notifyIfFullyErased = {e.fullyErased};
    return e;
  }

  engine::BoxCollider2D* MakeRetainer(engine::Vec2 center, engine::Vec2 size) {
    engine::GameObject* go = runtime.scene().CreateGameObject("Retainer", level);
    go->transform().SetPosition({center.x, center.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    return box;
  }

  ErasingDrawingController& Eraser() {
    // Made on first use and returned again on later calls. The suspension ends with this block, so
    // the controller wakes with its pointer, stroke mesh and particles set, and is awake by the
    // time the reference is returned.
    if (!eraser) {
      engine::Runtime::AwakeSuspension hold(runtime);
      engine::GameObject* go = runtime.scene().CreateGameObject("Eraser");
      eraser = go->AddComponent<ErasingDrawingController>();
      engine::GameObject* pointer = runtime.scene().CreateGameObject("Pointer", go);
      eraser->_pointerTransform = pointer;
      eraser->_pointerSprite = pointer->AddComponent<engine::SpriteRenderer>();
      engine::GameObject* stroke = runtime.scene().CreateGameObject("Stroke");
      eraser->_meshFilter = stroke->AddComponent<engine::MeshFilter>();
      eraser->_meshRenderer = stroke->AddComponent<engine::MeshRenderer>();
      engine::GameObject* particles = runtime.scene().CreateGameObject("Particles", go);
      eraser->_particlesTransform = particles;
      eraser->_particleSystem = particles->AddComponent<engine::ParticleSystem>();
    }
    return *eraser;
  }

  // One stroke through the points as the game loop drives it: a held frame per point, then the
  // finger-up frame at the last point.
  void Stroke(const std::vector<engine::Vec2>& points, bool isPhysicLevel = true) {
    ErasingDrawingController& e = Eraser();
    for (engine::Vec2 p : points) {
      e.Move(p, isPhysicLevel);
      // Erasables are looked up again for every point, so a stroke works on what the previous
      // erase left behind, and the returned vector is a copy that changes to the level cannot
      // disturb. EndMove comes last, after the erasables have seen the Ended phase with the stroke
      // still open. An empty point list gives just the finger-up frame.
      for (auto* m : Erasables()) m->Erase(e, TouchPhase::Moved, false);
    }
    for (auto* m : Erasables()) m->Erase(e, TouchPhase::Ended, false);
    e.EndMove();
  }

  std::vector<PolygonCut::PhysicalErasableMesh*> Erasables() {
    return level->GetComponentsInChildren<PolygonCut::PhysicalErasableMesh>(true);
  }
  std::vector<SlicedObject*> Pieces() { return level->GetComponentsInChildren<SlicedObject>(true); }

  static std::shared_ptr<engine::Sprite> Picture(engine::Vec2 size) {
    constexpr int kPixelsPerUnit = 25;
    // A size of 4 x 2 gives 100 x 50 pixels, columns 0 to 49 red and 50 to 99 green. Fractions of
    // a pixel are cut off, and with an odd width the green half gets the extra column.
    const int w = static_cast<int>(size.x * kPixelsPerUnit), h = static_cast<int>(size.y * kPixelsPerUnit);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool right = x >= w / 2;
        const uint8_t px[] = {uint8_t(right ? 0 : 255), uint8_t(right ? 255 : 0), 0, 255};
        pixels.insert(pixels.end(), px, px + 4);
      }
    auto texture = engine::Texture::FromPixels(w, h, pixels, "picture", engine::FilterMode::Point);
    return engine::Sprite::Create(texture, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, kPixelsPerUnit);
  }

  // Must stay above level, whose initialiser already uses the runtime's scene.
  engine::Runtime runtime;
  engine::GameObject* level = runtime.scene().CreateGameObject("Level");
  ErasingDrawingController* eraser = nullptr;
};

}  // namespace rubout_test
