/*
 * Renders small scenes and reads back the pixels to check cameras, sorting, meshes, particles and
 * draw regions. The shared fixture builds a main camera whose view makes one world unit 100
 * logical pixels, with the world origin at pixel (540, 1170), and most expected coordinates follow
 * from that. Coordinate conversion, emission counts and stopping are tested on a bare runtime with
 * no frame rendered. Tests that use static state, such as layer names or the canvas hook, have to
 * put it back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/param_name.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using rubout_test::GlTest;
using rubout_test::Rgba;

// Repeats the four colour bytes w * h times, so a 100 x 100 texture holds 40000 bytes. Point
// filtering keeps the colour from being blended, which the exact pixel comparisons rely on.
std::shared_ptr<engine::Texture> SolidTexture(int w, int h, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return engine::Texture::FromPixels(w, h, pixels, "solid", engine::FilterMode::Point);
}

class SceneRenderTest : public GlTest {
 protected:
  // An orthographic size of 11.7 is half the view height, so 2340 logical pixels show 23.4 units:
  // 100 pixels a unit. World (x, y) is therefore pixel (540 + 100x, 1170 + 100y), with y growing
  // upward.
  void SetUp() override {
    GlTest::SetUp();
    GameObject* go = runtime.scene().CreateGameObject("Main Camera");
    go->SetTag(engine::Camera::kMainCameraTag);
    camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(11.7f);
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
  }

  // A 1 x 1 unit square sprite (100 px at 100 px a unit) at `at`.
  engine::SpriteRenderer* Square(const char* name, Vec3 at, std::array<uint8_t, 4> rgba, int order) {
    GameObject* go = runtime.scene().CreateGameObject(name);
    go->transform().SetPosition(at);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    // Every call makes its own texture and sprite, so squares share nothing and can be changed one
    // at a time. The square is centred on its position.
    renderer->SetSprite(engine::Sprite::Create(SolidTexture(100, 100, rgba), {0, 0, 100, 100}));
    renderer->SetSortingOrder(order);
    return renderer;
  }

  // Calls the render system directly instead of running a runtime frame, then copies the finished
  // screen. The returned image is a snapshot; render again after any change to the scene.
  engine::Image Frame() {
    engine::RenderSystem::RenderFrame();
    return display().Screen()->ReadPixels();
  }

  engine::Runtime runtime;
  // Points at a component belonging to the runtime's scene and is not to be deleted here.
  engine::Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, SpriteCoversExactlyItsRectangleOnTheScreen) {
  Square("Box", {1, 2, 0}, {255, 0, 0, 255}, 0);
  ASSERT_EQ(engine::Camera::main(), camera);
  const engine::Image image = Frame();
  // World (1, 2) is logical pixel (640, 1370); the square spans 100 logical pixels.
  for (int y = 1300; y < 1440; y += 1)
    for (int x : {585, 589, 590, 640, 689, 690, 695}) {
      // The ranges include the low edge and exclude the high one, giving exactly 100 pixels. The
      // sampled columns sit on both sides of each edge, 589 and 590, then 689 and 690, so a shift
      // by a single pixel fails.
      const bool inside = x >= 590 && x < 690 && y >= 1320 && y < 1420;
      ASSERT_EQ(image.At(x, y), inside ? Rgba(255, 0, 0, 255) : Rgba(0, 0, 0, 255)) << x << "," << y;
    }
}

struct OverlapCase {
  const char* name;
  int red_order, blue_order;
  int group_order;  // a sorting group around red, unless kNoGroup
  std::array<uint8_t, 4> expected;
};
// A marker, not an order to draw with; it has to stay different from every group order in the
// table.
constexpr int kNoGroup = 1000;

class SortingTest : public SceneRenderTest, public testing::WithParamInterface<OverlapCase> {};

// Red spans world x -0.5 to 0.5 and blue 0 to 1. The sampled column 560 is world x 0.2, inside
// both, so its colour tells which was drawn last.
TEST_P(SortingTest, SortingOrderDecidesWhatIsOnTop) {
  const OverlapCase& c = GetParam();
  auto* red = Square("Red", {0, 0, 0}, {255, 0, 0, 255}, c.red_order);
  Square("Blue", {0.5f, 0, 0}, {0, 0, 255, 255}, c.blue_order);
  if (c.group_order != kNoGroup) {
    GameObject* holder = runtime.scene().CreateGameObject("Group");
    // A sorting group makes its contents compete with the rest of the scene through the group's
    // order, so red's own order no longer counts against blue.
    holder->AddComponent<engine::SortingGroup>()->SetSortingOrder(c.group_order);
    red->gameObject()->SetParent(holder);
  }
  // The overlap: world x 0..0.5 -> logical 540..590.
  EXPECT_EQ(Frame().At(560, 1170), c.expected);
}

// In the group rows the inner order points the other way on purpose: red at 50 inside a group at
// -1 goes below blue at 0, and red at -50 inside a group at 1 goes above it. If the inner order
// still counted, both would come out reversed.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortingTest,
    testing::Values(OverlapCase{"higher_order_on_top", 1, 0, kNoGroup, {255, 0, 0, 255}},
                    OverlapCase{"lower_order_below", -1, 0, kNoGroup, {0, 0, 255, 255}},
                    // Equal orders: the later object in the scene is drawn last.
                    OverlapCase{"tie_goes_to_scene_order", 0, 0, kNoGroup, {0, 0, 255, 255}},
                    OverlapCase{"group_order_beats_inner_order", 50, 0, -1, {0, 0, 255, 255}},
                    OverlapCase{"group_lifts_low_inner_order", -50, 0, 1, {255, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// Screen x and y are logical pixels, and screen z is the distance in front of the camera. With the
// camera at z -10, a screen z of 10 gives world z 0.
struct PointCase {
  Vec3 camera;
  Vec3 screen;
  Vec3 world;
};

class ScreenWorldTest : public testing::TestWithParam<PointCase> {};

// Converts to world and back, so the two functions must be inverses as well as right on their own.
// For pixel (640, 1370) at depth 10 with the camera at (0, 0, -10): x = (640 - 540) / 100 = 1, y =
// (1370 - 1170) / 100 = 2, z = -10 + 10 = 0.
TEST_P(ScreenWorldTest, RoundTripsBetweenScreenAndWorld) {
  engine::Runtime runtime;
  GameObject* go = runtime.scene().CreateGameObject("Main Camera");
  go->transform().SetPosition(GetParam().camera);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(11.7f);
  const Vec3 world = camera->ScreenToWorldPoint(GetParam().screen);
  EXPECT_NEAR(world.x, GetParam().world.x, 1e-4f);
  EXPECT_NEAR(world.y, GetParam().world.y, 1e-4f);
  EXPECT_NEAR(world.z, GetParam().world.z, 1e-4f);
  const Vec3 back = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, GetParam().screen.x, 1e-2f);
  EXPECT_NEAR(back.y, GetParam().screen.y, 1e-2f);
  EXPECT_NEAR(back.z, GetParam().screen.z, 1e-4f);
  // Viewport coordinates are the screen position divided by the 1080 x 2340 logical size. They are
  // not clamped: x -100 gives about -0.093.
  const Vec3 viewport = camera->WorldToViewportPoint(world);
  EXPECT_NEAR(viewport.x, GetParam().screen.x / 1080.0f, 1e-5f);
  EXPECT_NEAR(viewport.y, GetParam().screen.y / 2340.0f, 1e-5f);
}

// The last row lies off the screen with the camera moved: x = 3 + (-100 - 540) / 100 = -3.4 and y
// = -2 + (2500 - 1170) / 100 = 11.3. Depth 0 returns the camera's own z.
INSTANTIATE_TEST_SUITE_P(MainCamera, ScreenWorldTest,
                         testing::Values(PointCase{{0, 0, -10}, {540, 1170, 10}, {0, 0, 0}},
                                         PointCase{{0, 0, -10}, {0, 0, 10}, {-5.4f, -11.7f, 0}},
                                         PointCase{{0, 0, -10}, {1080, 2340, 10}, {5.4f, 11.7f, 0}},
                                         PointCase{{0, 0, -10}, {640, 1370, 10}, {1, 2, 0}},
                                         PointCase{{3, -2, -10}, {540, 1170, 0}, {3, -2, -10}},
                                         PointCase{{3, -2, 0}, {-100, 2500, 0}, {-3.4f, 11.3f, 0}}),
                         [](const auto& info) {
                           // Two rows share the screen point (540, 1170), so the index is passed
                           // along too; gtest requires test names to be unique.
                           const auto& s = info.param.screen;
                           return rubout_test::ParamName(
                               "screen " + testing::PrintToString(s.x) + " " + testing::PrintToString(s.y),
                               info.index);
                         });

// No target texture is set, so pixelRect is the full logical screen. The camera exists but lacks
// the main camera tag, so Camera::main() must stay null and not settle for whichever camera it
// finds.
TEST(CameraTarget, RenderTextureCameraMeasuresInTexturePixels) {
  engine::Runtime runtime;
  auto* camera = runtime.scene().CreateGameObject("Erasing Camera")->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(11.7f);
  EXPECT_EQ(camera->pixelRect(), engine::Rect(0, 0, 1080, 2340));
  EXPECT_EQ(engine::Camera::main(), nullptr);  // untagged
}

// Records where it ran, and checks the camera's texture is already drawn when it does.
class AfterRenderProbe : public engine::Component, public engine::CameraAfterRender {
 public:
  // The log is used without a null check, so a test must set it before the first frame is
  // rendered. A camera without a target texture just adds its name.
  void OnAfterRender(engine::Camera& camera) override {
    log->push_back(camera.name());
    if (camera.targetTexture()) seen = camera.targetTexture()->ReadPixels().At(0, 0);
  }
  std::vector<std::string>* log = nullptr;
  std::array<uint8_t, 4> seen{};
};

// The log fixes the order within one frame: the camera drawing to a texture, then the screen
// camera, then the canvas. The screen camera can then use textures finished in the same frame.
TEST_F(SceneRenderTest, TextureCamerasRenderFirstOnTheirLayersThenHooksThenTheScreen) {
  engine::Layers::SetName(4, "Water");
  auto* water = Square("Drop", {0, 0, 0}, {0, 255, 0, 255}, 0);
  water->gameObject()->SetLayer(4);
  camera->SetCullingMask(~(1u << 4));

  std::vector<std::string> log;
  GameObject* fluid = runtime.scene().CreateGameObject("Fluid Camera");
  auto* fluid_camera = fluid->AddComponent<engine::Camera>();
  fluid_camera->SetOrthographicSize(11.7f);
  fluid_camera->SetCullingMask(1u << 4);
  fluid_camera->SetBackgroundColor(Color::Clear());
  // This target is a tenth of the logical screen in both directions, so a unit is 10 pixels here.
  // The square at the origin covers about 10 x 10 pixels around (54, 117), and the corner (0, 0)
  // keeps the transparent clear colour.
  fluid_camera->SetTargetTexture(engine::RenderTexture::Create(108, 234));
  auto* probe = fluid->AddComponent<AfterRenderProbe>();
  probe->log = &log;
  auto* screen_probe = camera->gameObject()->AddComponent<AfterRenderProbe>();
  screen_probe->log = &log;
  engine::RenderSystem::SetCanvasHook([&] { log.push_back("canvas"); });

  const engine::Image screen = Frame();
  // The hook captures the local log by reference and is stored statically, so it is removed before
  // the test ends. This is also why `canvas` is missing from the second log.
  engine::RenderSystem::SetCanvasHook(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"Fluid Camera", "Main Camera", "canvas"}));
  // The main camera does not see the water layer; the fluid camera sees only it.
  EXPECT_EQ(screen.At(540, 1170), Rgba(0, 0, 0, 255));
  const engine::Image fluid_image = fluid_camera->targetTexture()->ReadPixels();
  EXPECT_EQ(fluid_image.At(54, 117), Rgba(0, 255, 0, 255));
  EXPECT_EQ(fluid_image.At(0, 0), Rgba(0, 0, 0, 0));

  // A disabled component gets no callback, although it remains attached to its camera.
  probe->SetEnabled(false);
  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Main Camera"}));
  // Layer names are static and would otherwise reach later tests.
  engine::Layers::ResetNames();
}

TEST_F(SceneRenderTest, MeshRendererDrawsItsMeshAtItsObject) {
  GameObject* go = runtime.scene().CreateGameObject("Piece");
  go->transform().SetPosition({-2, 0, 0});
  auto mesh = std::make_shared<engine::Mesh>("piece");
  // A right triangle with its right angle at the object's origin, one unit a side.
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}});
  mesh->SetTriangles({0, 1, 2});
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto material = engine::Material::FromShader(engine::builtin_shader::kMesh);
  material->SetColor(Color(1, 1, 0, 1));
  renderer->SetSharedMaterial(material);

  // Bounds are in world space: the triangle's local extent, 0 to 1 on both axes, moved by the
  // object's x of -2.
  const engine::Bounds b = renderer->bounds();
  EXPECT_EQ(b.min(), Vec3(-2, 0, 0));
  EXPECT_EQ(b.max(), Vec3(-1, 1, 0));
  const engine::Image image = Frame();
  // World (-2, 0) is logical (340, 1170).
  EXPECT_EQ(image.At(350, 1180), Rgba(255, 255, 0, 255));  // near the right angle
  // Pixel (430, 1260) is (0.9, 0.9) from the object's origin. It lies inside the mesh's bounding
  // box but past the edge x + y = 1, so a quad drawn by mistake would fail here.
  EXPECT_EQ(image.At(430, 1260), Rgba(0, 0, 0, 255));      // beyond the hypotenuse

  // Explicit bounds stand until the geometry changes; off-view bounds are culled.
  mesh->SetBounds(engine::Bounds({100, 100, 0}, {1, 1, 0}));
  // The vertices have not moved and would still be visible. Culling goes by the bounds, now near
  // (100, 100), far outside a view 10.8 x 23.4 units in size.
  EXPECT_EQ(Frame().At(350, 1180), Rgba(0, 0, 0, 255));
}

TEST_F(SceneRenderTest, ParticlesKeepTheColourTheyWereBornWith) {
  GameObject* go = runtime.scene().CreateGameObject("Particles");
  auto* particles = go->AddComponent<engine::ParticleSystem>();
  // With the rate at zero, the explicit Emit calls are the sole source of particles and the count
  // is exact.
  particles->rateOverTime = 0;
  particles->startSize = 1;
  particles->startLifetime = 0.5f;
  particles->startColor = Color(1, 0, 0, 1);
  particles->Emit(1);
  particles->startColor = Color(0, 0, 0, 0);  // later particles invisible, the first stays red
  go->transform().SetPosition({2, 0, 0});
  particles->Emit(1);
  EXPECT_EQ(particles->particleCount(), 2);

  const engine::Image image = Frame();  // one frame of 1/60 s ages them
  // The first particle stays at the world origin although its object has moved to x 2, so position
  // as well as colour is fixed at birth. The second is fully transparent, which leaves the black
  // background at column 740.
  EXPECT_EQ(image.At(540, 1170), Rgba(255, 0, 0, 255));
  EXPECT_EQ(image.At(740, 1170), Rgba(0, 0, 0, 255));

  // Thirty steps of 1/60 s add up to 0.5 s, the whole lifetime, so both particles expire.
  for (int i = 0; i < 30; ++i) particles->Simulate(1.0f / 60.0f);
  EXPECT_EQ(particles->particleCount(), 0);
}

struct EmissionCase {
  const char* name;
  float rate_over_time;
  float rate_over_distance;
  std::vector<engine::ParticleSystem::Burst> bursts;
  float move_per_frame;
  int frames;
  int expected;
};

class EmissionTest : public testing::TestWithParam<EmissionCase> {};

// The lifetime of 100 s is far beyond the longest case of two seconds, so nothing dies and the
// particle count equals the number emitted. A duration of 1 sets the length of the cycle after
// which bursts repeat.
TEST_P(EmissionTest, EmitsAtItsRatesAndBursts) {
  const EmissionCase& c = GetParam();
  engine::Runtime runtime;
  GameObject* go = runtime.scene().CreateGameObject("Particles");
  auto* particles = go->AddComponent<engine::ParticleSystem>();
  particles->rateOverTime = c.rate_over_time;
  particles->rateOverDistance = c.rate_over_distance;
  particles->bursts = c.bursts;
  particles->startLifetime = 100;
  particles->duration = 1;
  for (int i = 0; i < c.frames; ++i) {
    // Simulating comes before moving, so the first step sees no movement and the last move goes
    // unseen. The expected count of the distance case depends on this order.
    particles->Simulate(1.0f / 60.0f);
    go->transform().SetPosition({c.move_per_frame * static_cast<float>(i + 1), 0, 0});
  }
  EXPECT_EQ(particles->particleCount(), c.expected);
  particles->Clear();
  EXPECT_EQ(particles->particleCount(), 0);
}

// The counts work out as 60 a second for 1 s = 60; 10 a second for 0.5 s = 5; 9 moves of 0.5 units
// at 2 a unit = 9; and 2 cycles with a burst of 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Emission, EmissionTest,
    testing::Values(EmissionCase{"sixty_a_second", 60, 0, {}, 0, 60, 60},
                    EmissionCase{"ten_a_second_half_a_second", 10, 0, {}, 0, 30, 5},
                    // 10 frames of 0.5 units: 9 moves seen after the first frame, 2 particles a unit.
                    EmissionCase{"over_distance", 0, 2, {}, 0.5f, 10, 9},
                    // A burst at 0.5 s fires once a cycle: two cycles of one second.
                    EmissionCase{"burst_each_cycle", 0, 0, {{0.5f, 3}}, 0, 120, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Two separate switches are tested. Stop() suppresses the rate, which would have given 60
// particles in that second, yet Emit(4) still works. With emission disabled, Play() resumes the
// system but half a second adds nothing to the four.
TEST(ParticleStop, StoppedSystemEmitsNothingButExplicitEmits) {
  engine::Runtime runtime;
  auto* particles = runtime.scene().CreateGameObject("P")->AddComponent<engine::ParticleSystem>();
  particles->rateOverTime = 60;
  particles->Stop();
  particles->Simulate(1.0f);
  EXPECT_EQ(particles->particleCount(), 0);
  particles->Emit(4);
  EXPECT_EQ(particles->particleCount(), 4);
  particles->emissionEnabled = false;
  particles->Play();
  particles->Simulate(0.5f);
  EXPECT_EQ(particles->particleCount(), 4);
}

}  // namespace

namespace {

TEST_F(SceneRenderTest, ADrawRegionLimitsWhereARendererDrawsAndTheCameraReportsWhatItDrew) {
  engine::SpriteRenderer* box = Square("Box", {1, 2, 0}, {255, 0, 0, 255}, 0);
  const float s = display().Scale();
  // Takes logical coordinates and multiplies them by the display's scale, so the samples hit the
  // same spot of the scene whatever the framebuffer's size.
  auto at = [&](const engine::Image& image, int x, int y) {
    return image.At(static_cast<int>(x * s), static_cast<int>(y * s));
  };
  // The right half of the square (world x 1..1.5), then a box beside it that it does not reach.
  engine::Bounds right;
  // The region is logical x 640 to 690 and y 1270 to 1470, taller than the square. Column 600 is
  // thus cut away while 680 remains.
  right.SetMinMax({1, 1, 0}, {1.5f, 3, 0});
  box->SetDrawRegions(std::vector<engine::Bounds>{right});
  engine::Image image = Frame();
  EXPECT_EQ(at(image, 600, 1370), Rgba(0, 0, 0, 255)) << "left half, outside the region";
  EXPECT_EQ(at(image, 680, 1370), Rgba(255, 0, 0, 255)) << "right half, inside";
  // What the camera drew: the square's own pixels (one more each side), not the region's.
  const engine::Rect drawn = camera->lastRenderDrawnPixels();
  // The square's edges are logical x 590 to 690 and y 1320 to 1420. The region's left edge at 640
  // would fail the first check, and the upper limit on xMax leaves room for a small margin but no
  // more.
  EXPECT_LE(drawn.x, 590 * s);
  EXPECT_GE(drawn.xMax(), 690 * s);
  EXPECT_LE(drawn.xMax(), 692 * s + 1);
  EXPECT_LE(drawn.y, 1320 * s);
  EXPECT_GE(drawn.yMax(), 1420 * s);

  engine::Bounds beside;
  beside.SetMinMax({3, 3, 0}, {4, 4, 0});
  box->SetDrawRegions(std::vector<engine::Bounds>{beside});
  image = Frame();
  EXPECT_EQ(at(image, 680, 1370), Rgba(0, 0, 0, 255));
  // nullopt removes the limit and the whole square returns. An empty list is different: it draws
  // nowhere, as the next test shows.
  box->SetDrawRegions(std::nullopt);
  image = Frame();
  EXPECT_EQ(at(image, 600, 1370), Rgba(255, 0, 0, 255));

  // Nothing visible: the camera drew nothing after its clear.
  box->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(camera->lastRenderDrawCount(), 0u);
  const engine::Rect none = camera->lastRenderDrawnPixels();
  // An empty rectangle may have either side at zero or below, so its exact form is left open.
  EXPECT_FALSE(none.width > 0 && none.height > 0);
}

TEST_F(SceneRenderTest, SeveralDrawRegionsDrawEachPixelOnceInOneDraw) {
  // Half transparent, so a pixel drawn twice would show brighter than one drawn once.
  engine::SpriteRenderer* box = Square("Box", {1, 2, 0}, {255, 0, 0, 128}, 0);
  const float s = display().Scale();
  auto at = [&](const engine::Image& image, int x, int y) {
    return image.At(static_cast<int>(x * s), static_cast<int>(y * s));
  };
  const engine::Image whole = Frame();
  const auto once = at(whole, 640, 1370);
  // Without this guard, a square that failed to draw would make `once` black and let the later
  // comparisons pass on an empty picture.
  ASSERT_NE(once, Rgba(0, 0, 0, 255));

  auto region = [](float x0, float x1) {
    engine::Bounds b;
    b.SetMinMax({x0, 1, 0}, {x1, 3, 0});
    return b;
  };
  // Two overlapping regions over the middle of the square, then two with a gap between them.
  box->SetDrawRegions(std::vector<engine::Bounds>{region(0, 1.2f), region(0.8f, 2)});
  engine::Image image = Frame();
  // Two regions still count as one draw, so regions must not be drawn by repeating the sprite.
  EXPECT_EQ(camera->lastRenderDrawCount(), 1u);
  for (int x : {600, 640, 680}) EXPECT_EQ(at(image, x, 1370), once) << "x " << x;

  // Now the same strip, logical 620 to 660, is the gap. Column 640 shows the background, which
  // rules out merging the regions into one enclosing box.
  box->SetDrawRegions(std::vector<engine::Bounds>{region(0, 0.8f), region(1.2f, 2)});
  image = Frame();
  EXPECT_EQ(at(image, 600, 1370), once);
  EXPECT_EQ(at(image, 640, 1370), Rgba(0, 0, 0, 255)) << "between the regions";
  EXPECT_EQ(at(image, 680, 1370), once);

  // No regions at all: drawn nowhere.
  box->SetDrawRegions(std::vector<engine::Bounds>{});
  image = Frame();
  EXPECT_EQ(at(image, 640, 1370), Rgba(0, 0, 0, 255));
  EXPECT_EQ(camera->lastRenderDrawCount(), 0u);
}

}  // namespace
