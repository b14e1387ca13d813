/*
 * Runs erasable pictures through whole finger strokes and checks when they complete, start over,
 * change material or blink for a hint. A typical test builds its pictures under the scene's level,
 * calls Start to initialise them and hand over the erase material and camera, and then feeds the
 * shared eraser point by point. Elements read the stroke from that eraser, so Move comes before
 * the Erase and CheckWin that depend on it. Materials are compared by pointer to tell which look a
 * sprite is wearing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/classic_result.h"
#include "game/elements/default_erasable_puzzle.h"
#include "game/elements/not_win_erasable_image.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class PictureTest : public rubout_test::ErasingScene {
 protected:
  void SetUp() override {
    ErasingScene::SetUp();
    GameObject* cam = runtime.scene().CreateGameObject("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(11.7f);
    eraseMat = engine::Material::FromShader(engine::builtin_shader::kErasablePicture);
    ownMat = engine::Material::FromShader(engine::builtin_shader::kSprite);
  }

  // A picture of `size` units centred on `position`, its outline a box of `outline` (local units).
  GameObject* PictureObject(const std::string& name, Vec2 position, Vec2 size, Vec2 outlineMin,
                            Vec2 outlineMax) {
    GameObject* go = runtime.scene().CreateGameObject(name, level);
    go->transform().SetPosition({position.x, position.y, 0});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(Picture(size));
    // Set before Start, so a later pointer comparison shows whether the picture has swapped its
    // own look for an erase material.
    sprite->SetSharedMaterial(ownMat);
    go->AddComponent<engine::PolygonCollider2D>()->SetPoints(rubout_test::Box(outlineMin, outlineMax));
    return go;
  }
  // A share of 0 does not make an empty stroke enough: tests that leave it at 0 expect a
  // half-wiped picture to stay incomplete. Each call overwrites prize, so with two pictures the
  // fixture only holds the last one's.
  DefaultErasablePuzzle* MakePicture(const std::string& name, Vec2 position, float share = 0) {
    GameObject* go = PictureObject(name, position, {4, 2}, {-2, -1}, {2, 1});
    auto* picture = go->AddComponent<DefaultErasablePuzzle>();
    picture->OverridenAreaPercentForWin = share;
    auto* result = go->AddComponent<ClassicResult>();
    prize = runtime.scene().CreateGameObject("Prize");
    // Starts inactive, so finding it active later proves that the result ran.
    prize->SetActive(false);
    result->_objectsToEnable = {prize};
    return picture;
  }
  // Points one unit apart with both ends included: x = -2 with length 4 gives -2, -1, 0, 1 and 2.
  // The cast drops any fraction of the length.
  static std::vector<Vec2> Across(Vec2 from, float length) {
    std::vector<Vec2> points;
    for (int i = 0; i <= static_cast<int>(length); ++i) points.push_back({from.x + i, from.y});
    return points;
  }

  // The game loop's order: held frames erase, then check; the finger-up frame checks with ended
  // before the last erase and the attempt reset.
  void PlayStroke(const std::vector<IErasable*>& erasables, const std::vector<IWinnable*>& winnables,
                  const std::vector<Vec2>& points, bool blocked = false) {
    ErasingDrawingController& e = Eraser();
    for (Vec2 p : points) {
      e.Move(p, false);
      for (IErasable* x : erasables) x->Erase(e, TouchPhase::Moved, blocked);
      for (IWinnable* w : winnables) w->CheckWin(TouchPhase::Moved, blocked);
    }
    // ResetAttempt clears the wiped cells of an unfinished picture, so the deciding check has to
    // run before it.
    for (IWinnable* w : winnables) w->CheckWin(TouchPhase::Ended, blocked);
    for (IErasable* x : erasables) x->Erase(e, TouchPhase::Ended, blocked);
    for (IErasable* x : erasables) x->ResetAttempt();
    e.EndMove();
  }
  // Has to run before any stroke. All elements are initialised before the first gets its material,
  // and they share one eraseMat, from which a picture makes its own copy.
  void Start(const std::vector<IErasable*>& erasables) {
    for (IErasable* x : erasables) x->Init();
    for (IErasable* x : erasables) x->SetEraseMaterial(eraseMat, camera);
  }

  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Material> eraseMat;
  std::shared_ptr<engine::Material> ownMat;
  GameObject* prize = nullptr;
};

// The outline covers just the left half of the sprite, x from -2 to 0, so a grid laid over the
// entire sprite would have cell centres right of 0 and fail.
TEST_F(PictureTest, GridIsLaidOverTheOutlineWithinTheSpriteAndTheColliderGoes) {
  GameObject* go = PictureObject("Half", {0, 0}, {4, 2}, {-2, -1}, {0, 1});
  auto* picture = go->AddComponent<DefaultErasablePuzzle>();
  picture->Init();
  EXPECT_TRUE(picture->Enabled());
  ASSERT_GE(picture->Areas().size(), 180u);
  for (const AreaItem& cell : picture->Areas()) EXPECT_LE(cell.Bounds.center.x, 0.0f + 1e-5f);
  // The collider is looked up after a frame has run, so Init is free to remove it with a delay.
  runtime.RunFrame();
  EXPECT_EQ(go->GetComponent<engine::PolygonCollider2D>(), nullptr) << "no collider during play";
}

TEST_F(PictureTest, FullStrokeCompletesOnTheFingerUpFrame) {
  auto* picture = MakePicture("Picture", {0, 0});
  Start({picture});
  auto* sprite = picture->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite->sharedMaterial(), ownMat);
  EXPECT_NE(sprite->sharedMaterial(), eraseMat) << "its own copy of the erase material";

  ErasingDrawingController& e = Eraser();
  for (Vec2 p : Across({-2, 0}, 4)) {
    e.Move(p, false);
    picture->Erase(e, TouchPhase::Moved, false);
    picture->CheckWin(TouchPhase::Moved, false);
    EXPECT_FALSE(picture->IsCompleted()) << "a held stroke never completes";
  }
  EXPECT_TRUE(picture->WasInteracted());
  // The eraser wipes about one unit past each point, so the five points from -2 to 2 pass every
  // cell of the 4-wide grid.
  EXPECT_EQ(picture->CompletedAreasCount(), static_cast<int>(picture->Areas().size()));
  picture->CheckWin(TouchPhase::Ended, false);
  EXPECT_TRUE(picture->IsCompleted());
  EXPECT_FALSE(sprite->enabled()) << "the picture disappears";
  picture->Erase(e, TouchPhase::Ended, false);
  picture->ResetAttempt();
  e.EndMove();
  EXPECT_TRUE(picture->IsCompleted()) << "stays completed once it has switched itself off";
  EXPECT_FALSE(picture->Enabled());

  PlayStroke({picture}, {picture}, Across({-2, 0}, 4));
  // Completion and the count are separate: a completed picture can report 0 cells, so one must not
  // be worked out from the other.
  EXPECT_EQ(picture->CompletedAreasCount(), 0) << "later strokes are ignored";
  picture->ActivateWinResult();
  EXPECT_TRUE(prize->activeSelf());
}

// The points -2 and -1 wipe the cells up to about x = 0, half of the grid, which is not enough
// here.
TEST_F(PictureTest, StrokeShortOfTheShareStartsOverAtFingerUp) {
  auto* picture = MakePicture("Picture", {0, 0});
  Start({picture});
  auto* sprite = picture->GetComponent<engine::SpriteRenderer>();
  ErasingDrawingController& e = Eraser();
  e.Move({-2, 0}, false);
  picture->Erase(e, TouchPhase::Moved, false);
  e.Move({-1, 0}, false);
  picture->Erase(e, TouchPhase::Moved, false);
  EXPECT_NE(sprite->sharedMaterial(), ownMat) << "the erase look while the finger moves";
  picture->CheckWin(TouchPhase::Ended, false);
  picture->Erase(e, TouchPhase::Ended, false);
  EXPECT_EQ(sprite->sharedMaterial(), ownMat) << "its own look at finger-up";
  picture->ResetAttempt();
  e.EndMove();
  EXPECT_FALSE(picture->IsCompleted());
  EXPECT_EQ(picture->CompletedAreasCount(), 0);
  for (const AreaItem& cell : picture->Areas()) EXPECT_FALSE(cell.Completed);

  // The other half in a second stroke: the first half's cells no longer count.
  PlayStroke({picture}, {picture}, Across({1, 0}, 1));
  // The points 1 and 2 wipe the cells from about x = 0 on. Both strokes together would cover the
  // grid, so staying incomplete shows that nothing was carried over.
  EXPECT_FALSE(picture->IsCompleted());
  EXPECT_TRUE(sprite->enabled());
}

// The same full stroke runs blocked and then unblocked. The second one completing shows that the
// first did not fail for lack of covered cells and left the picture playable.
TEST_F(PictureTest, BlockedStrokeNeverCompletes) {
  auto* picture = MakePicture("Picture", {0, 0});
  Start({picture});
  PlayStroke({picture}, {picture}, Across({-2, 0}, 4), true);
  EXPECT_FALSE(picture->IsCompleted());
  EXPECT_TRUE(picture->Enabled());
  PlayStroke({picture}, {picture}, Across({-2, 0}, 4));
  EXPECT_TRUE(picture->IsCompleted());
}

TEST_F(PictureTest, OverriddenShareSetsWhatIsEnough) {
  auto* picture = MakePicture("Picture", {0, 0}, 0.5f);
  Start({picture});
  // From x = -2 to 0 the cells up to x = 1 are passed: three quarters of the grid.
  PlayStroke({picture}, {picture}, Across({-2, 0}, 2));
  EXPECT_TRUE(picture->IsCompleted());
}

// A level of two pictures can be won one picture per stroke: a completed picture keeps its state.
TEST_F(PictureTest, PicturesCompletedInEarlierStrokesStayCompleted) {
  // The pictures span x from -5 to -1 and from 1 to 5. The first stroke ends at -1 and wipes to
  // about 0, so the right one stays untouched.
  auto* left = MakePicture("Left", {-3, 4});
  auto* right = MakePicture("Right", {3, 4});
  Start({left, right});
  PlayStroke({left, right}, {left, right}, Across({-5, 4}, 4));
  EXPECT_TRUE(left->IsCompleted());
  EXPECT_FALSE(right->IsCompleted());
  // This stroke also calls ResetAttempt on the left picture, which must not undo its completion.
  PlayStroke({left, right}, {left, right}, Across({1, 4}, 4));
  EXPECT_TRUE(left->IsCompleted());
  EXPECT_TRUE(right->IsCompleted());
}

TEST_F(PictureTest, HintBlinksThePicture) {
  auto* picture = MakePicture("Picture", {0, 0});
  Start({picture});
  picture->SetDefaultMaterial();
  auto* sprite = picture->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->sharedMaterial(), ownMat);
  picture->ActivateHint();
  // The blink takes its first step at once, then 0.03 per frame: 0.97 - 3 * 0.03 = 0.88.
  EXPECT_FLOAT_EQ(sprite->color().a, 0.97f);
  runtime.RunFrames(3);
  EXPECT_FLOAT_EQ(sprite->color().a, 0.88f);
}

struct NotWinCase {
  const char* name;
  bool hintable;
  // Picks the material worn once the hint has ended: the erase look if true, its own if false.
  bool allowEraseAfterFinish;
};

void PrintTo(const NotWinCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface: PictureTest is already a GoogleTest fixture, and
// TestWithParam would bring in a second testing::Test base.
class NotWinImageTest : public PictureTest, public testing::WithParamInterface<NotWinCase> {};

TEST_P(NotWinImageTest, ReactsToStrokesOnlyDuringAHintWhenHintable) {
  const NotWinCase& c = GetParam();
  GameObject* go = PictureObject("Backdrop", {0, 0}, {4, 2}, {-2, -1}, {2, 1});
  auto* image = go->AddComponent<NotWinErasableImage>();
  image->hintable = c.hintable;
  image->allowEraseAfterFinish = c.allowEraseAfterFinish;
  Start({image});
  auto* sprite = go->GetComponent<engine::SpriteRenderer>();
  // Taken after Start, so later checks compare with the material the image really wears, which
  // need not be eraseMat itself.
  const auto erase = sprite->sharedMaterial();
  ASSERT_NE(erase, ownMat);

  PlayStroke({image}, {}, Across({-2, 0}, 4));
  EXPECT_EQ(sprite->sharedMaterial(), erase) << "outside a hint it keeps the erase look";
  EXPECT_FALSE(image->WasInteracted());

  image->SetDefaultMaterial();
  image->ActivateHint();
  EXPECT_TRUE(image->HintActive());
  runtime.RunFrames(2);
  EXPECT_EQ(sprite->color().a < 1.0f, c.hintable) << "only a hintable picture blinks";
  // The same touch for each case: a hintable image takes the erase look while held, the other
  // keeps its own, and both show their own at finger-up.
  ErasingDrawingController& e = Eraser();
  e.Move({0, 0}, false);
  image->Erase(e, TouchPhase::Moved, false);
  EXPECT_EQ(sprite->sharedMaterial(), c.hintable ? erase : ownMat);
  image->Erase(e, TouchPhase::Ended, false);
  EXPECT_EQ(sprite->sharedMaterial(), ownMat);
  e.EndMove();

  // Ends the hint. The colour returns to white at once, and two more frames show that no blink is
  // still changing it.
  image->Notify();
  EXPECT_FALSE(image->HintActive());
  EXPECT_EQ(sprite->color(), engine::Color::White());
  runtime.RunFrames(2);
  EXPECT_EQ(sprite->color(), engine::Color::White()) << "the blink has stopped";
  EXPECT_EQ(sprite->sharedMaterial(), c.allowEraseAfterFinish ? erase : ownMat);
}

INSTANTIATE_TEST_SUITE_P(Images, NotWinImageTest,
                         testing::Values(NotWinCase{"NotHintable", false, false},
                                         NotWinCase{"Hintable", true, false},
                                         NotWinCase{"HintableKeepsEraseLook", true, true}),
                         [](const testing::TestParamInfo<NotWinCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PictureTest, PictureWithoutASpriteRendererIsNamedAndNeverWins) {
  // Has to exist before AddComponent, because the error is logged while the component is being
  // added.
  engine::LogCapture log;
  GameObject* go = runtime.scene().CreateGameObject("Bare", level);
  auto* picture = go->AddComponent<DefaultErasablePuzzle>();
  EXPECT_TRUE(log.Contains("DefaultErasablePuzzle on 'Level/Bare': needs a sprite renderer",
                           engine::LogLevel::Error));
  Start({picture});
  PlayStroke({picture}, {picture}, Across({-2, 0}, 4));
  EXPECT_FALSE(picture->IsCompleted());
}

}  // namespace
