/*
 * Drives the Animation component through an engine runtime and checks, frame by frame, what it
 * writes to the scene. Most tests use clips that hold one position value each, so the object's x
 * shows which clips are acting and with what weight. A frame lasts 1/60 s, which turns clip and
 * fade lengths into frame counts: 0.5 s is 30 frames. A request such as Play or CrossFade is made
 * between frames, and its effect on the object is read after the next frame has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::WrapMode;

// A clip that holds localPosition.x at `x` for `length` seconds.
std::shared_ptr<AnimationClip> Constant(const std::string& name, float x, float length,
                                        WrapMode wrap = WrapMode::Once) {
  auto clip = std::make_shared<AnimationClip>(name);
  // Two keys with the same value are needed: the second adds no movement but gives the clip its
  // length, which comes from the last key.
  clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve({{0, x}, {length, x}}));
  clip->SetWrapMode(wrap);
  return clip;
}

// Holds a started Animation with no clips and automatic play off, so each test decides what plays
// and when. The object and component pointers refer to things created in the runtime's scene, and
// the fixture does not delete them.
class AnimationTest : public testing::Test {
 protected:
  AnimationTest() {
    go = rt.scene().CreateGameObject("Door");
    anim = go->AddComponent<engine::Animation>();
    anim->SetPlayAutomatically(false);
    rt.RunFrame();  // started
  }
  float X() const { return go->transform().localPosition().x; }
  // The name must belong to an added clip, because the state is used without a null check.
  float Weight(const std::string& name) const { return anim->GetState(name)->weight(); }

  engine::Runtime rt;
  engine::GameObject* go;
  engine::Animation* anim;
};

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
  auto ramp = [](const std::string& name, WrapMode wrap) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The value rises by 60 a second, one unit per frame, so in the cases below x equals the frame
    // count until the clip ends. At 36 frames the loop has wrapped once at 30 and shows 6.
    clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve({{0, 0}, {0.5f, 30}}));
    clip->SetWrapMode(wrap);
    return clip;
  };
  struct Case {
    WrapMode wrap;
    int frames;  // after the frame of the request
    float x;
    bool playing;
  };
  const Case cases[] = {
      {WrapMode::Once, 15, 15, true},
      {WrapMode::Once, 30, 30, false},  // last frame shown, then stopped
      {WrapMode::Once, 40, 30, false},
      {WrapMode::Loop, 36, 6, true},  // 0.6 s into a 0.5 s loop
      {WrapMode::ClampForever, 40, 30, true},
  };
  for (const auto& c : cases) {
    // A new runtime for every case keeps the time and position of one case out of the next.
    engine::Runtime local;
    auto* obj = local.scene().CreateGameObject("Obj");
    auto* a = obj->AddComponent<engine::Animation>();
    a->AddClip(ramp("Ramp", c.wrap));
    local.RunFrame();
    ASSERT_TRUE(a->Play("Ramp"));
    local.RunFrames(c.frames);
    EXPECT_NEAR(obj->transform().localPosition().x, c.x, 1e-3f)
        << static_cast<int>(c.wrap) << " " << c.frames;
    EXPECT_EQ(a->isPlaying(), c.playing) << static_cast<int>(c.wrap) << " " << c.frames;
  }
}

TEST_F(AnimationTest, PlayStopsItsLayerAndDoesNotRewindAPlayingState) {
  anim->AddClip(Constant("A", 5, 1));
  anim->AddClip(Constant("B", 9, 1));
  anim->Play("A");
  rt.RunFrame();
  EXPECT_FLOAT_EQ(X(), 5);
  anim->Play("B");
  // Play stops and rewinds the other state of the layer at once, before another frame runs.
  EXPECT_FALSE(anim->IsPlaying("A"));
  EXPECT_FLOAT_EQ(anim->GetState("A")->time(), 0);
  rt.RunFrames(6);
  EXPECT_FLOAT_EQ(X(), 9);
  anim->Play("B");
  // Six frames have put B at 0.1 s. The second Play must leave that time alone; a restart would
  // set it back to 0.
  EXPECT_NEAR(anim->GetState("B")->time(), 0.1f, 1e-5f);
}

// Requests made between frames count from the frame just run: the next frame has advanced one
// frame's time. A 0.3 s fade at 60 frames a second takes 18 frames.
TEST_F(AnimationTest, CrossFadeWeightsFrameByFrame) {
  anim->AddClip(Constant("A", 0, 5));
  // With A at 0 and B at 18, the mixed x equals 18 times B's weight, which is the frame number: at
  // frame 9 both weights are 0.5 and x is 9.
  anim->AddClip(Constant("B", 18, 5));
  anim->Play("A");
  rt.RunFrame();
  anim->CrossFade("B", 0.3f);
  EXPECT_FLOAT_EQ(Weight("B"), 0);
  for (int k = 1; k <= 18; ++k) {
    rt.RunFrame();
    float w = static_cast<float>(k) / 18.0f;
    EXPECT_NEAR(Weight("B"), w, 1e-4f) << "frame " << k;
    EXPECT_NEAR(X(), 18 * w, 1e-3f) << "frame " << k;
    // On frame 18 the fade is complete and A has been stopped, so its weight is compared only up
    // to frame 17.
    if (k < 18) {
      EXPECT_NEAR(Weight("A"), 1 - w, 1e-4f) << "frame " << k;
    }
  }
  EXPECT_FALSE(anim->IsPlaying("A"));  // faded out and stopped
  EXPECT_TRUE(anim->IsPlaying("B"));
  EXPECT_FLOAT_EQ(Weight("B"), 1);
}

TEST_F(AnimationTest, BlendOnAHigherLayerMixesOverTheLowerOneFrameByFrame) {
  anim->AddClip(Constant("Idle", 10, 5, WrapMode::Loop));
  auto* win = anim->AddClip(Constant("Win", 40, 5, WrapMode::ClampForever));
  // The layer decides the mixing: Win takes its own weight first and Idle gets only what is left.
  // On the same layer the two would share the weight instead.
  win->SetLayer(1);
  anim->Play("Idle");
  rt.RunFrame();
  EXPECT_NEAR(X(), 10, 1e-4f);
  anim->Blend("Win", 1.0f, engine::Animation::kDefaultFadeLength);
  // At frame 9 the weight is 0.5 and x is 10 * 0.5 + 40 * 0.5 = 25. The two frames past the 18 of
  // the fade check that the weight stays at 1.
  for (int k = 1; k <= 20; ++k) {
    rt.RunFrame();
    float w = std::min(1.0f, static_cast<float>(k) / 18.0f);
    EXPECT_NEAR(Weight("Win"), w, 1e-4f) << "frame " << k;
    EXPECT_NEAR(X(), 10 * (1 - w) + 40 * w, 1e-3f) << "frame " << k;
  }
  // Blend leaves the other states alone: Idle still plays underneath at full weight.
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  EXPECT_FLOAT_EQ(Weight("Idle"), 1);
}

TEST_F(AnimationTest, CrossFadeOnAnotherLayerLeavesTheFirstLayerPlaying) {
  anim->AddClip(Constant("Base", 1, 5, WrapMode::Loop));
  anim->AddClip(Constant("Over", 2, 5, WrapMode::Loop))->SetLayer(1);
  anim->Play("Base");
  // CrossFade fades out only states on the layer of its target, so Base keeps its full weight. The
  // fade takes 6 frames, and the 10 run below go past its end.
  anim->CrossFade("Over", 0.1f);
  rt.RunFrames(10);
  EXPECT_TRUE(anim->IsPlaying("Base"));
  EXPECT_FLOAT_EQ(Weight("Base"), 1);
  EXPECT_FLOAT_EQ(X(), 2);  // the higher layer at full weight takes the property
}

TEST_F(AnimationTest, PartialWeightKeepsTheValueFromBeforeTheAnimation) {
  go->transform().SetLocalPosition({100, 0, 0});
  anim->AddClip(Constant("A", 0, 5, WrapMode::Loop));
  // A fade length of 0 applies the weight at once. The clip supplies a quarter of the value and
  // the position set beforehand the rest: 0 * 0.25 + 100 * 0.75 = 75.
  anim->Blend("A", 0.25f, 0);
  rt.RunFrame();
  EXPECT_NEAR(X(), 75, 1e-3f);
}

TEST_F(AnimationTest, PlayQueuedStartsAfterTheOthersCompleteAndStopsItsLayer) {
  anim->AddClip(Constant("A", 1, 0.5f));  // 30 frames
  anim->AddClip(Constant("B", 2, 0.5f));
  anim->Play("A");
  // The queued clip plays as a separate copy of B's state, which is why the number of states is
  // checked again at the end.
  auto* queued = anim->PlayQueued("B");
  ASSERT_NE(queued, nullptr);
  EXPECT_TRUE(queued->isQueuedClone());
  for (int k = 1; k <= 30; ++k) {
    rt.RunFrame();
    EXPECT_FLOAT_EQ(X(), 1) << "frame " << k;  // A up to and including its last frame
  }
  EXPECT_FALSE(anim->IsPlaying("A"));
  EXPECT_FALSE(anim->IsPlaying("B"));  // the queued copy starts in the next frame
  rt.RunFrame();
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_TRUE(anim->IsPlaying("B"));
  rt.RunFrames(30);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->states().size(), 2u);  // the copy is gone once played
}

TEST_F(AnimationTest, TwoQueuedClipsPlayInOrder) {
  anim->AddClip(Constant("A", 1, 0.1f));
  anim->AddClip(Constant("B", 2, 0.1f));
  anim->AddClip(Constant("C", 3, 0.1f));
  anim->Play("A");
  anim->PlayQueued("B");
  anim->PlayQueued("C");
  std::string seen;
  // Each clip lasts 6 frames, so 40 frames leave ample time for the three. A letter is added only
  // when the value changes, so a gap would show as '-' and a clip played twice as a repeated
  // letter.
  for (int k = 0; k < 40; ++k) {
    rt.RunFrame();
    char c = X() == 1 ? 'A' : X() == 2 ? 'B' : X() == 3 ? 'C' : '-';
    if (seen.empty() || seen.back() != c) seen += c;
  }
  EXPECT_EQ(seen, "ABC");
}

TEST_F(AnimationTest, QueuedBehindAHoldingClipStartsWhenItReachesItsEnd) {
  // A clip that clamps forever never finishes by itself. The queue therefore goes by the clip's
  // length: frame 15 still shows Hold, and frame 16 starts Next.
  anim->AddClip(Constant("Hold", 1, 0.25f, WrapMode::ClampForever));  // 15 frames
  anim->AddClip(Constant("Next", 2, 1));
  anim->Play("Hold");
  anim->PlayQueued("Next");
  rt.RunFrames(15);
  EXPECT_FLOAT_EQ(X(), 1);
  rt.RunFrame();
  EXPECT_FLOAT_EQ(X(), 2);
  EXPECT_FALSE(anim->IsPlaying("Hold"));  // stopped as the queued clip took its layer
}

TEST_F(AnimationTest, WrapModeSetOnTheSharedClipReachesItsState) {
  auto clip = Constant("Hint", 4, 0.1f);
  anim->AddClip(clip);
  // The mode is changed after AddClip, so the state has to follow the shared clip. With the
  // original Once mode the clip would have stopped after 6 frames, long before the 30 run here.
  clip->SetWrapMode(WrapMode::ClampForever);
  anim->Play("Hint");
  rt.RunFrames(30);
  EXPECT_TRUE(anim->IsPlaying("Hint"));
}

TEST_F(AnimationTest, CurvesDriveChildrenByPathAndActiveAndScale) {
  auto* child = rt.scene().CreateGameObject("Lid", go);
  auto* icon = rt.scene().CreateGameObject("Icon", child);
  icon->SetActive(false);
  auto clip = std::make_shared<AnimationClip>("Open");
  // Paths start below the object that has the Animation, so "Lid/Icon" leaves out "Door". The two
  // keys at 0.5 make the active flag switch there with no values in between. The icon starts
  // inactive and must still be found by its path.
  clip->SetCurve("Lid/Icon", AnimatedProperty::Active, AnimationCurve({{0, 0}, {0.5f, 0}, {0.5f, 1}}));
  clip->SetCurve("Lid", AnimatedProperty::LocalScaleY, AnimationCurve({{0, 1}, {1, 3}}));
  clip->SetCurve("Lid", AnimatedProperty::LocalRotation, AnimationCurve({{0, 0}, {1, 90}}));
  clip->SetWrapMode(WrapMode::ClampForever);
  anim->AddClip(clip);
  anim->Play("Open");
  rt.RunFrames(15);  // t = 0.25
  EXPECT_FALSE(icon->activeSelf());
  // A quarter of the way from 1 to 3 is 1.5. Later, at 0.75 s, the rotation is three quarters of
  // 90, or 67.5.
  EXPECT_NEAR(child->transform().localScale().y, 1.5f, 1e-4f);
  rt.RunFrames(30);  // t = 0.75
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_NEAR(child->transform().localRotation(), 67.5f, 1e-3f);
  EXPECT_FLOAT_EQ(child->transform().localScale().x, 1);  // untouched axes stay
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
  engine::Runtime local;
  auto* obj = local.scene().CreateGameObject("Obj");
  // Automatic play is left at its default, unlike in the fixture. The default clip must be set
  // before the first frame, which both starts it and applies its value.
  auto* a = obj->AddComponent<engine::Animation>();
  a->SetClip(Constant("Idle", 7, 1, WrapMode::Loop));
  local.RunFrame();
  EXPECT_TRUE(a->IsPlaying("Idle"));
  EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 7);
}

TEST_F(AnimationTest, UnknownStateAndMissingTargetAreWarningsNotFailures) {
  engine::LogCapture log;
  EXPECT_FALSE(anim->Play("Nope"));
  anim->CrossFade("Nope");
  EXPECT_EQ(anim->PlayQueued("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("no state named 'Nope'", engine::LogLevel::Warning));
  auto clip = std::make_shared<AnimationClip>("Ghost");
  clip->SetCurve("Missing/Child", AnimatedProperty::LocalPositionX, AnimationCurve({{0, 1}, {1, 1}}));
  anim->AddClip(clip);
  anim->Play("Ghost");
  rt.RunFrames(3);
  EXPECT_TRUE(log.Contains("Missing/Child", engine::LogLevel::Warning));
  // Three warnings come from the three requests for "Nope". The fourth is for the missing child,
  // given once although Ghost ran for three frames.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);  // once, not every frame
}

TEST_F(AnimationTest, StopRewindsAndDropsQueuedCopies) {
  anim->AddClip(Constant("A", 1, 1));
  anim->AddClip(Constant("B", 2, 1));
  anim->Play("A");
  anim->PlayQueued("B");
  rt.RunFrames(10);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(anim->GetState("A")->time(), 0);
  EXPECT_EQ(anim->states().size(), 2u);
  // A had 50 frames left when it was stopped, so 100 frames are enough to reveal a queued copy of
  // B that had survived the Stop.
  rt.RunFrames(100);
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace

namespace {

// Checks properties that live on components other than the transform. An empty path means the
// object holding the Animation, here the one with the canvas group, and the other paths name its
// children.
TEST(AnimationPropertiesTest, UserInterfaceAndSpritePropertiesFollowTheirCurves) {
  engine::Runtime rt;
  auto* root = rt.scene().CreateGameObject("Window");
  auto* anim = root->AddComponent<engine::Animation>();
  auto* group = root->AddComponent<engine::CanvasGroup>();
  auto* panel = rt.scene().CreateGameObject("Panel", root);
  auto* rect = panel->AddComponent<engine::RectTransform>();
  auto* image = panel->AddComponent<engine::UiImage>();
  auto* star = rt.scene().CreateGameObject("Star", root);
  auto* sprite = star->AddComponent<engine::SpriteRenderer>();

  auto clip = std::make_shared<AnimationClip>("Show");
  auto ramp = [](float from, float to) { return AnimationCurve({{0, from}, {1, to}}); };
  clip->SetCurve("", AnimatedProperty::CanvasGroupAlpha, ramp(0, 1));
  clip->SetCurve("Panel", AnimatedProperty::AnchoredPositionY, ramp(-200, 0));
  clip->SetCurve("Panel", AnimatedProperty::ImageColorA, ramp(1, 0));
  clip->SetCurve("Star", AnimatedProperty::SpriteColorG, ramp(1, 0.5f));
  clip->SetWrapMode(WrapMode::ClampForever);
  anim->AddClip(clip);
  // Automatic play is turned off before the first frame, so that frame only starts the components
  // and the clip's time begins with the Play below.
  anim->SetPlayAutomatically(false);
  rt.RunFrame();
  anim->Play("Show");
  rt.RunFrames(15);  // t = 0.25
  EXPECT_NEAR(group->alpha(), 0.25f, 1e-4f);
  // A quarter of the way from -200 to 0 is -150. The sprite's green goes from 1 to 0.5, so it has
  // lost 0.125 and stands at 0.875.
  EXPECT_NEAR(rect->anchoredPosition().y, -150, 1e-3f);
  EXPECT_NEAR(image->color().a, 0.75f, 1e-4f);
  EXPECT_NEAR(sprite->color().g, 0.875f, 1e-4f);
  EXPECT_FLOAT_EQ(sprite->color().r, 1);  // other channels untouched
}

}  // namespace
