/*
 * Checks that an erasable's drawn mesh, texture coordinates and colliders stay in step while it is
 * built, emptied and cut into pieces. Each test starts from one initialised 4 by 4 crate centred
 * on world point (1, 2). The cutting tests skip the clipping step and hand the slicer ready-made
 * paths in the crate's local space, converted to integer points. Mesh checks find a vertex by its
 * position, so they don't depend on the order in which the mesh lists its vertices. The last test
 * lets the pieces fall and reads rendered pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/slicer.h"
#include "game/geometry/vector_ex.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Corners run counter-clockwise from min, which gives a positive signed area as long as max lies
// above and to the right of min.
PolygonCut::Path64 Rect64(Vec2 min, Vec2 max) {
  return {VectorEx::ToVector2i(min), VectorEx::ToVector2i(Vec2{max.x, min.y}), VectorEx::ToVector2i(max),
          VectorEx::ToVector2i(Vec2{min.x, max.y})};
}

// Texture coordinate of the vertex at local point p of a mesh, or (-1, -1) when there is none.
Vec2 UvAt(const engine::Mesh& mesh, Vec2 p) {
  // Vertices and coordinates are parallel arrays, so one index serves both. The tolerance absorbs
  // the rounding of a cut point such as 0.2 on its way through integers.
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    if (std::fabs(mesh.vertices()[i].x - p.x) < 1e-5f && std::fabs(mesh.vertices()[i].y - p.y) < 1e-5f) {
      return mesh.uv()[i];
    }
  }
  // No real coordinate here lies outside 0 to 1, so a missing vertex fails the caller's comparison
  // instead of passing by chance.
  return {-1, -1};
}

class PieceMeshTest : public rubout_test::ErasingScene {
 protected:
  // A fatal assertion here makes the framework skip the test body, so no test runs against a mesh
  // that failed to initialise.
  void SetUp() override {
    ErasingScene::SetUp();
    crate = MakeErasable("Crate", {1, 2}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})});
    crate.mesh->Init();
    ASSERT_TRUE(crate.mesh->Enabled());
  }
  Erasable crate;
};

TEST_F(PieceMeshTest, ErasableMapsThePictureOntoItsShape) {
  const auto& mesh = *crate.mesh->StartMesh();
  ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());
  EXPECT_EQ(UvAt(mesh, {-2, -2}), (Vec2{0, 0}));
  EXPECT_EQ(UvAt(mesh, {2, 2}), (Vec2{1, 1}));
  EXPECT_EQ(UvAt(mesh, {2, -2}), (Vec2{1, 0}));
  // The picture spans the box linearly: local x = -2 gives 0, x = 1 gives (1 + 2) / 4 = 0.75 and x
  // = 2 gives 1.
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    EXPECT_NEAR(mesh.uv()[i].x, (mesh.vertices()[i].x + 2) / 4, 1e-6f);
    EXPECT_NEAR(mesh.uv()[i].y, (mesh.vertices()[i].y + 2) / 4, 1e-6f);
  }
  // Source bounds are in world space, hence the crate's position as centre, with half of its 4 by
  // 4 size as extents.
  const engine::Bounds source = crate.mesh->SourceMeshBounds();
  EXPECT_EQ(source.center, (Vec3{1, 2, 0}));
  EXPECT_EQ(source.extents, (Vec3{2, 2, 0}));
  auto* collider = crate.mesh->GetComponent<engine::PolygonCollider2D>();
  EXPECT_NEAR(rubout_test::MeshArea(mesh), collider->area(), 1e-4);
  // Comparing with the collider alone would pass if both shapes were wrong in the same way, so the
  // area is also pinned to 4 * 4.
  EXPECT_NEAR(rubout_test::MeshArea(mesh), 16, 1e-4);
  EXPECT_FALSE(crate.mesh->GetComponent<engine::SpriteRenderer>()->enabled()) << "the mesh draws the picture";
}

TEST_F(PieceMeshTest, PieceKeepsThePartOfThePictureItWasCutFrom) {
  auto* collider = crate.mesh->GetComponent<engine::PolygonCollider2D>();
  // A notched right half, so the mesh has more than a quad.
  PolygonCut::Paths64 solutions = {{VectorEx::ToVector2i(Vec2{0.2f, -2}), VectorEx::ToVector2i(Vec2{2, -2}),
                                    VectorEx::ToVector2i(Vec2{2, 2}), VectorEx::ToVector2i(Vec2{0.2f, 2}),
                                    VectorEx::ToVector2i(Vec2{1, 0})}};
  const auto result =
      PolygonCut::Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, nullptr, solutions, false);
  ASSERT_EQ(result.newPiecesCount, 1);
  engine::GameObject* piece = result.newPieces[0].get();
  const auto mesh = piece->Find("Mesh")->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_TRUE(mesh);
  // A piece keeps the whole crate's mapping: its left edge at x = 0.2 reads (0.2 + 2) / 4 = 0.55,
  // not 0 as it would if the picture were stretched over the piece.
  EXPECT_NEAR(UvAt(*mesh, {0.2f, -2}).x, 0.55f, 1e-6f);
  EXPECT_EQ(UvAt(*mesh, {0.2f, -2}).y, 0);
  EXPECT_EQ(UvAt(*mesh, {2, 2}), (Vec2{1, 1}));
  EXPECT_NEAR(UvAt(*mesh, {1, 0}).x, 0.75f, 1e-6f);
  EXPECT_NEAR(UvAt(*mesh, {1, 0}).y, 0.5f, 1e-6f);
  const double area = piece->GetComponent<engine::PolygonCollider2D>()->area();
  EXPECT_NEAR(rubout_test::MeshArea(*mesh), area, 1e-4);
  // The right part is 1.8 * 4 = 7.2. The notch is a triangle with base 4 and depth 0.8, so 1.6
  // goes and 5.6 is left.
  EXPECT_NEAR(area, 7.2 - 1.6, 1e-4) << "the rectangle less the notch";
}

TEST_F(PieceMeshTest, NoPathHidesTheMeshAndSwitchesTheCollidersOffForGood) {
  auto* collider = crate.mesh->GetComponent<engine::PolygonCollider2D>();
  CompositeMeshComponent* mesh = crate.mesh->MeshComponent();
  collider->SetPathCount(0);
  EXPECT_EQ(mesh->UpdateMesh(false)->vertexCount(), 0);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(mesh->outlineCollider()->enabled());
  EXPECT_FALSE(mesh->compositeCollider()->enabled());

  // Restoring a path brings back only the drawing. Switching the colliders off is one-way, so a
  // path added later must not be expected to collide.
  collider->SetPathCount(1);
  collider->SetPath(0, rubout_test::Box({-1, -1}, {1, 1}));
  EXPECT_GT(mesh->UpdateMesh(false)->vertexCount(), 0) << "drawn again";
  EXPECT_FALSE(collider->enabled()) << "but never colliding again";
  EXPECT_FALSE(mesh->compositeCollider()->enabled());
}

TEST_F(PieceMeshTest, MeshChildNeverCollides) {
  CompositeMeshComponent* mesh = crate.mesh->MeshComponent();
  EXPECT_EQ(mesh->gameObject()->name(), "Mesh");
  EXPECT_EQ(mesh->gameObject()->parent(), crate.mesh->gameObject());
  EXPECT_TRUE(mesh->compositeCollider()->isTrigger());
  EXPECT_TRUE(mesh->outlineCollider()->usedByComposite());
  EXPECT_FALSE(mesh->GetComponent<engine::Rigidbody2D>()->simulated());
  // A point query finds the erasable's own collider, not the mesh child's.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 2}), crate.mesh->GetComponent<engine::PolygonCollider2D>());
}

// On screen: the halves of a red | green picture fall apart and each keeps its colour.
TEST_F(PieceMeshTest, FallingPiecesShowTheirHalvesOfThePicture) {
  engine::GameObject* cam = runtime.scene().CreateGameObject("Main Camera");
  cam->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(11.7f);
  // A blue background differs from both halves of the picture, so a gap can't be mistaken for
  // either piece.
  camera->SetBackgroundColor(engine::Color(0, 0, 1, 1));
  runtime.renderPhase = [] { engine::RenderSystem::RenderFrame(); };

  auto* collider = crate.mesh->GetComponent<engine::PolygonCollider2D>();
  // The two halves leave a strip 0.4 wide around local x = 0, standing in for the eraser's stroke.
  PolygonCut::Paths64 solutions = {Rect64({-2, -2}, {-0.2f, 2}), Rect64({0.2f, -2}, {2, 2})};
  const auto result =
      PolygonCut::Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, nullptr, solutions, false);
  ASSERT_EQ(result.newPiecesCount, 2);
  crate.mesh->UpdateMesh(false);

  // Screen points are multiplied by the display scale to reach pixels of the image that was read
  // back.
  const float s = display().Scale();
  auto pixel = [&](const engine::Image& image, Vec2 world) {
    const Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
    return image.At(static_cast<int>(p.x * s), static_cast<int>(p.y * s));
  };
  const auto red = rubout_test::Rgba(255, 0, 0, 255), green = rubout_test::Rgba(0, 255, 0, 255);
  // The first pass renders a single frame, before the pieces have moved far; the second runs 40
  // more on top of it.
  for (int frames : {0, 40}) {
    SCOPED_TRACE(frames);
    runtime.RunFrames(frames == 0 ? 1 : frames);
    const engine::Image screen = display().Screen()->ReadPixels();
    const Vec3 left = result.newPieces[0]->transform().position();
    const Vec3 right = result.newPieces[1]->transform().position();
    if (frames > 0) {
      EXPECT_LT(left.y, 0.5f) << "fell";
    }
    // Samples follow each piece as it falls. Local x = -1.1 is the middle of the left half (-2 to
    // -0.2) and 1.1 the middle of the right, while local x = 0 lies in the strip that neither
    // piece covers.
    EXPECT_EQ(pixel(screen, {left.x - 1.1f, left.y}), red);
    EXPECT_EQ(pixel(screen, {right.x + 1.1f, right.y + 1}), green);
    EXPECT_EQ(pixel(screen, {left.x, left.y}), rubout_test::Rgba(0, 0, 255, 255)) << "the stroke's gap";
  }
}

}  // namespace
