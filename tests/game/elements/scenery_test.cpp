/*
 * Drives scenery components through a real engine runtime and checks what they leave in the scene
 * after whole frames. The parallax tests build a moved parent with one layer, run frames, and
 * compare the layer's local position with the step the two speeds should give. IsCBetweenAB needs
 * no scene, so it is checked directly with points. The TutorSkip tests feed touches into the
 * static Input and run a frame after each one, because the component reacts during the frame and
 * not at the call.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/parallax_controller.h"
#include "game/elements/tutor_skip.h"
#include "tests/game/elements/element_scene.h"

namespace {

using element_test::AddConfigured;
using engine::Vec2;
using engine::Vec3;

class ParallaxTest : public testing::Test {
 protected:
  // A controller with one layer that starts at `start` (local, under a moved parent).
  ParallaxController* OneLayer(Vec3 start, Vec2 end, float generalSpeed, int layerSpeed) {
    // The parent sits away from the origin, so a layer moved in world space instead of local space
    // would miss the expected positions by (100, 50).
    auto* sky = rt.scene().CreateGameObject("Sky");
    sky->transform().SetPosition({100, 50, 0});
    layer = rt.scene().CreateGameObject("Clouds", sky);
    layer->transform().SetLocalPosition(start);
    return AddConfigured<ParallaxController>(rt, sky, [&](ParallaxController& p) {
      p.GeneralSpeed = generalSpeed;
      ParallaxLayer l;
      l.layerSpeed = layerSpeed;
      l.endPosition = end;
      l.layerTransform = layer;
      // The lambda reads the member layer, so the layer object has to exist before the controller
      // is configured.
      p._parallaxLayers = {ParallaxLayer{}, l};  // the empty entry is skipped
    });
  }
  std::vector<float> Xs(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      rt.RunFrame();
      xs.push_back(layer->transform().localPosition().x);
    }
    return xs;
  }

  engine::Runtime rt;
  engine::GameObject* layer = nullptr;
};

// The step is general speed times layer speed, 0.5 * 2 = 1. The ninth frame gives 9; the tenth
// would land on the end at 10, so the layer returns to 0 instead, and the cycle is ten frames
// long. The values are small whole numbers, so exact float comparison holds.
TEST_F(ParallaxTest, LayerMovesAFixedStepPerFrameAndWrapsInsteadOfReachingTheEnd) {
  OneLayer({0, 0, 0}, {10, 0}, 0.5f, 2);
  EXPECT_EQ(Xs(12), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
  EXPECT_EQ(layer->transform().localPosition().y, 0);
}

TEST_F(ParallaxTest, DiagonalTrackFollowsItsDirectionInParentSpace) {
  OneLayer({1, 1, 0}, {4, 5}, 1, 1);  // length 5, direction (0.6, 0.8)
  rt.RunFrames(3);
  const Vec3 p = layer->transform().localPosition();
  // 0.6 and 0.8 have no exact float form, hence the tolerance here. After the wrap the start is
  // restored exactly and can be compared with EXPECT_EQ.
  EXPECT_NEAR(p.x, 1 + 3 * 0.6f, 1e-5f);
  EXPECT_NEAR(p.y, 1 + 3 * 0.8f, 1e-5f);
  rt.RunFrames(2);
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{1, 1, 0})) << "the fifth step would reach the end";
}

struct StillCase {
  const char* name;
  Vec2 end;
  float generalSpeed;
  int layerSpeed;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }

class ParallaxStillTest : public ParallaxTest, public testing::WithParamInterface<StillCase> {};

// The steps per frame are 0, -0.5 and -1 in the first three cases, and none of them may move the
// layer, not even backwards. In the last case start and end coincide, so the track has no
// direction to follow.
TEST_P(ParallaxStillTest, LayerStaysAtItsStart) {
  const StillCase& c = GetParam();
  OneLayer({2, 3, 0}, c.end, c.generalSpeed, c.layerSpeed);
  rt.RunFrames(5);
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{2, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParallaxStillTest,
                         testing::Values(StillCase{"ZeroLayerSpeed", {10, 3}, 0.5f, 0},
                                         StillCase{"NegativeLayerSpeed", {10, 3}, 0.5f, -1},
                                         StillCase{"NegativeGeneralSpeed", {10, 3}, -0.5f, 2},
                                         StillCase{"StartIsEnd", {2, 3}, 0.5f, 2}),
                         [](const testing::TestParamInfo<StillCase>& info) {
                           return std::string(info.param.name);
                         });

// The end is a Vec2 and carries no depth. The start's z of 4 lasts through x = 1 and 2; the third
// step would reach 3, so the layer wraps with z = 0 and keeps that depth afterwards.
TEST_F(ParallaxTest, DepthIsKeptWhileMovingAndZeroFromTheFirstWrap) {
  OneLayer({0, 0, 4}, {3, 0}, 1, 1);
  rt.RunFrames(2);
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{2, 0, 4}));
  rt.RunFrame();
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{0, 0, 0}));
  rt.RunFrame();
  EXPECT_EQ(layer->transform().localPosition(), (Vec3{1, 0, 0}));
}

// Passing means the frames run through with the layer destroyed. The fixture's layer pointer
// dangles from then on, so Xs must not be called here.
TEST_F(ParallaxTest, LayerGoneMidLevelIsSkipped) {
  OneLayer({0, 0, 0}, {10, 0}, 1, 1);
  rt.RunFrame();
  engine::DestroyImmediate(layer);
  rt.RunFrames(2);
}

struct BetweenCase {
  const char* name;
  Vec3 a, b, c;
  bool between;
};

void PrintTo(const BetweenCase& c, std::ostream* os) { *os << c.name; }

class BetweenTest : public testing::TestWithParam<BetweenCase> {};

// The planes stand at right angles to AB. With A at 0 and B at 10 on the x axis, (5, 7) counts as
// between because its projection is 5, while 0 and 10 themselves do not.
TEST_P(BetweenTest, StrictlyBetweenThePlanesThroughAAndB) {
  const BetweenCase& c = GetParam();
  EXPECT_EQ(ParallaxController::IsCBetweenAB(c.a, c.b, c.c), c.between);
}

INSTANTIATE_TEST_SUITE_P(Cases, BetweenTest,
                         testing::Values(BetweenCase{"Middle", {0, 0}, {10, 0}, {5, 0}, true},
                                         BetweenCase{"OffTheLineButBetween", {0, 0}, {10, 0}, {5, 7}, true},
                                         BetweenCase{"OnA", {0, 0}, {10, 0}, {0, 0}, false},
                                         BetweenCase{"OnB", {0, 0}, {10, 0}, {10, 0}, false},
                                         BetweenCase{"PastB", {0, 0}, {10, 0}, {11, 0}, false},
                                         BetweenCase{"BeforeA", {0, 0}, {10, 0}, {-1, 0}, false},
                                         BetweenCase{"DepthCounts", {0, 0}, {10, 0}, {5, 0, 3}, true}),
                         [](const testing::TestParamInfo<BetweenCase>& info) {
                           return std::string(info.param.name);
                         });

class TutorSkipTest : public testing::Test {
 protected:
  // Input is static and outlives the fixture. WithoutAPictureItIsReported presses and never
  // releases, so without a reset the finger would still be down in the next test.
  void SetUp() override { engine::Input::Reset(); }
  void TearDown() override { engine::Input::Reset(); }
  engine::Runtime rt;
};

TEST_F(TutorSkipTest, TutorialPictureIsHiddenWhileTheFingerIsDown) {
  auto* hand = rt.scene().CreateGameObject("Hand");
  auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
  hand->AddComponent<TutorSkip>();
  rt.RunFrame();
  EXPECT_TRUE(sprite->enabled());
  engine::Input::Press({500, 900});
  rt.RunFrame();
  EXPECT_FALSE(sprite->enabled());
  engine::Input::Move({600, 900});
  rt.RunFrame();
  EXPECT_FALSE(sprite->enabled()) << "held";
  engine::Input::Release({600, 900});
  rt.RunFrame();
  EXPECT_TRUE(sprite->enabled());
}

TEST_F(TutorSkipTest, WithoutAPictureItIsReported) {
  // The capture has to exist before the component does, so that an error logged at any point of
  // its life is caught.
  engine::LogCapture log;
  rt.scene().CreateGameObject("Hand")->AddComponent<TutorSkip>();
  engine::Input::Press({500, 900});
  rt.RunFrames(2);
  EXPECT_TRUE(log.Contains("TutorSkip on 'Hand'", engine::LogLevel::Error));
}

}  // namespace
