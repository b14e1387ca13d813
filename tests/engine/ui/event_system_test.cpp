/*
 * Checks how pointer input finds its target and which events that target receives. The raycast
 * tests call the static EventSystem queries directly, with no event system in the scene. The
 * others place one in the scene, move a scripted or primary pointer, and compare the order of
 * events that recorder components append to a shared log. An event goes to the hit object or, if
 * that has no handler for it, to the nearest parent that does. The pointer source and Input are
 * static, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Rect;
using engine::Vec2;
using Log = std::vector<std::string>;

class RaycastTest : public testing::Test {
 protected:
  engine::Runtime rt;
};

// The point (160,160) lies inside all three images, so RaycastAll must list them from the top
// down: C by its canvas order, then B before A because the later sibling is drawn above the
// earlier one.
TEST_F(RaycastTest, PicksTheTopmostTargetAcrossSiblingsAndCanvases) {
  auto* low = rubout_test::MakeCanvas(rt, "Low", 0);
  auto* high = rubout_test::MakeCanvas(rt, "High", 5);
  // The higher sort order wins even though it comes first in the scene.
  rt.scene().roots().front()->SetName("Low");
  auto* a = rubout_test::MakeImage(rt, "A", low, {0, 0, 200, 200});
  auto* b = rubout_test::MakeImage(rt, "B", low, {100, 100, 200, 200});
  auto* c = rubout_test::MakeImage(rt, "C", high, {150, 150, 20, 20});
  EXPECT_EQ(engine::EventSystem::Raycast({50, 50}), a);
  EXPECT_EQ(engine::EventSystem::Raycast({120, 120}), b);  // later sibling drawn on top
  EXPECT_EQ(engine::EventSystem::Raycast({160, 160}), c);
  EXPECT_EQ(engine::EventSystem::Raycast({500, 500}), nullptr);
  auto all = engine::EventSystem::RaycastAll({160, 160});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].gameObject, b);
  EXPECT_EQ(all[2].gameObject, a);
}

// Each condition is switched off and back on before the next, so every check isolates one cause.
// "Over" covers "Under" exactly, which makes the returned object show whether the ray was stopped
// or let through.
TEST_F(RaycastTest, BlocksRaycastsRaycastTargetAndActiveDecideWhatCanBeHit) {
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* under = rubout_test::MakeImage(rt, "Under", canvas, {0, 0, 100, 100});
  auto* panel = rt.scene().CreateGameObject("Panel", canvas);
  rubout_test::PlaceBox(panel, {0, 0, 1080, 2340});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* over = rubout_test::MakeImage(rt, "Over", panel, {0, 0, 100, 100});
  const Vec2 p{50, 50};

  EXPECT_EQ(engine::EventSystem::Raycast(p), over);
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), under);  // the group lets the ray through
  group->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), over);  // a disabled group counts for nothing
  group->SetEnabled(true);
  // A group that ignores its parents decides for its subtree.
  auto* inner = over->AddComponent<engine::CanvasGroup>();
  // The parent group still lets rays through here. While the inner group ignores its parents its
  // own blocking setting decides and "Over" is hit; once it stops ignoring them, the parent's
  // setting applies again.
  inner->SetIgnoreParentGroups(true);
  EXPECT_EQ(engine::EventSystem::Raycast(p), over);
  inner->SetIgnoreParentGroups(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), under);
  group->SetBlocksRaycasts(true);

  over->GetComponent<engine::UiImage>()->SetRaycastTarget(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), under);
  over->GetComponent<engine::UiImage>()->SetRaycastTarget(true);
  over->SetActive(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), under);
  over->SetActive(true);
  // Both images belong to this canvas, so disabling it leaves nothing to hit.
  canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::Raycast(p), nullptr);
}

// Scaling by 0.95 shrinks 200 pixels to 190 about the centre at 540, moving the left edge from 440
// to 445. So x = 443 is hit before the scaling and missed after it, while 447 is still inside.
TEST_F(RaycastTest, AScaledButtonIsHitOnlyWithinItsScaledRectangle) {
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* box = rt.scene().CreateGameObject("Box", canvas);
  auto* rect = box->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({200, 200});  // centred on the screen: 440..640
  box->AddComponent<engine::UiImage>();
  EXPECT_EQ(engine::EventSystem::Raycast({443, 1170}), box);
  box->transform().SetLocalScale({0.95f, 0.95f, 1});  // 445..635
  EXPECT_EQ(engine::EventSystem::Raycast({443, 1170}), nullptr);
  EXPECT_EQ(engine::EventSystem::Raycast({447, 1170}), box);
}

// One pointer gesture with the interactable and blocking settings it runs under. The clicks field
// counts onClick calls, which can differ from the Click events in the list.
struct ClickCase {
  const char* what;
  Vec2 press;
  std::vector<Vec2> moves;
  Vec2 release;
  bool buttonInteractable;
  bool groupInteractable;
  bool groupBlocks;
  int clicks;
  Log events;  // what the recorder on the button object took
};

// GoogleTest finds this function through the argument's namespace, so it must stay beside
// ClickCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

class ButtonClickTest : public testing::TestWithParam<ClickCase> {};

// The button is added before the recorder, so on the click its handler runs first.
// The button's object has no graphic of its own: its picture is a child, so every event reaches it
// by going up from the hit child.
TEST_P(ButtonClickTest, ClickOnReleaseOverTheSameObjectWhileInteractable) {
  const ClickCase& c = GetParam();
  engine::Runtime rt;
  rt.scene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  // Fills the screen behind the button, so a pointer that misses the button or passes through it
  // still hits something, though nothing that records.
  rubout_test::MakeImage(rt, "Background", canvas, {0, 0, 1080, 2340});
  auto* buttonGo = rt.scene().CreateGameObject("Button", canvas);
  rubout_test::PlaceBox(buttonGo, {100, 100, 200, 100});
  auto* group = buttonGo->AddComponent<engine::CanvasGroup>();
  group->SetInteractable(c.groupInteractable);
  group->SetBlocksRaycasts(c.groupBlocks);
  auto* button = buttonGo->AddComponent<engine::Button>();
  button->SetInteractable(c.buttonInteractable);
  Log log;
  buttonGo->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::MakeImage(rt, "Picture", buttonGo, {0, 0, 200, 100});
  int clicks = 0;
  button->onClick.Subscribe([&] {
    ++clicks;
    log.push_back("onClick");
  });

  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down(c.press);
  for (Vec2 m : c.moves) pointer.Move(m);
  pointer.Up(c.release);
  // Leaves the button at the end, which produces the final Button.Exit in cases where the pointer
  // was still over it.
  pointer.Hover({1000, 2000});
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(log, c.events);
}

// The button covers 100 to 300 across and 100 to 200 down, so the first point is inside it and the
// second well outside. Both must be defined above the cases, because initialisation runs from top
// to bottom within a file.
const Vec2 kIn{150, 150};
const Vec2 kOut{600, 600};

// A press belongs to the object that took it: released outside, the button still gets Up but no
// Click, and a press begun elsewhere gives it neither. Leaving and coming back before the release
// still clicks. With the button or its group not interactable, the recorder still receives Click
// and only onClick stays silent. The text in what becomes the test name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    testing::Values(
        ClickCase{"release_inside",
                  kIn,
                  {},
                  kIn,
                  true,
                  true,
                  true,
                  1,
                  {"Button.Enter", "Button.Down", "Button.Up", "onClick", "Button.Click", "Button.Exit"}},
        ClickCase{"release_outside",
                  kIn,
                  {{400, 400}},
                  kOut,
                  true,
                  true,
                  true,
                  0,
                  {"Button.Enter", "Button.Down", "Button.Exit", "Button.Up"}},
        ClickCase{"out_and_back_in",
                  kIn,
                  {kOut, {160, 160}},
                  {160, 160},
                  true,
                  true,
                  true,
                  1,
                  {"Button.Enter", "Button.Down", "Button.Exit", "Button.Enter", "Button.Up", "onClick",
                   "Button.Click", "Button.Exit"}},
        ClickCase{"press_outside_release_inside",
                  kOut,
                  {kIn},
                  kIn,
                  true,
                  true,
                  true,
                  0,
                  {"Button.Enter", "Button.Exit"}},
        // Not interactable: the press still reaches the button's object, but no click comes of it.
        ClickCase{"button_not_interactable",
                  kIn,
                  {},
                  kIn,
                  false,
                  true,
                  true,
                  0,
                  {"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}},
        ClickCase{"group_not_interactable",
                  kIn,
                  {},
                  kIn,
                  true,
                  false,
                  true,
                  0,
                  {"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}},
        // Not blocking raycasts: the pointer goes through to the background.
        ClickCase{"group_not_blocking", kIn, {}, kIn, true, true, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Gives each test a scene with an event system and one canvas, plus a log that recorders write to
// through a pointer.
class EventSystemTest : public testing::Test {
 protected:
  EventSystemTest() {
    rt.scene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = rubout_test::MakeCanvas(rt, "Canvas");
  }
  engine::Runtime rt;
  engine::GameObject* canvas;
  Log log;
};

// The pointer moves onto the button and is released there, but the press was taken by "Hold",
// which therefore gets the Up even after its Exit. The button sees no press of its own and must
// not click.
TEST_F(EventSystemTest, PointerUpGoesToWhatTookThePressWhereverItIsReleased) {
  auto* hold = rubout_test::MakeImage(rt, "Hold", canvas, {0, 0, 1080, 1000});
  hold->AddComponent<rubout_test::PointerRecorder>(&log);
  auto* buttonGo = rubout_test::MakeImage(rt, "Button", canvas, {0, 1200, 300, 300});
  auto* button = buttonGo->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({100, 100});
  pointer.Move({100, 1300});  // over the button
  pointer.Up({100, 1300});
  EXPECT_EQ(log, (Log{"Hold.Enter", "Hold.Down", "Hold.Exit", "Hold.Up"}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ClearingThePointerSourceGoesBackToThePrimaryPointer) {
  auto* button =
      rubout_test::MakeImage(rt, "Button", canvas, {0, 0, 300, 300})->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  { rubout_test::ScriptedPointer scripted(rt); }  // sets a source of its own, then clears it
  // With the scripted pointer gone, the event phase is hooked into each frame by hand.
  rt.uiEventsPhase = [] { engine::EventSystem::RunPhase(); };
  engine::Input::Reset();
  engine::Input::BeginFrame();
  engine::Input::Press({100, 100});
  rt.RunFrame();
  // Press and release go into separate input frames so that the event system sees the pointer down
  // before it sees it up.
  engine::Input::BeginFrame();
  engine::Input::Release({100, 100});
  rt.RunFrame();
  // The hook is removed and the static Input state cleared so that neither carries on past this
  // test.
  rt.uiEventsPhase = nullptr;
  engine::Input::Reset();
  EXPECT_EQ(clicks, 1);
}

// Going from x = 50 to 300 crosses from "Left" to "Right", but both hits resolve to their parent
// "Card", so nothing is sent. Moving on to "Other" sends the Exit of the old object before the
// Enter of the new one.
TEST_F(EventSystemTest, MovingWithinOneHandlerSendsNoEnterOrExit) {
  auto* parent = rt.scene().CreateGameObject("Card", canvas);
  rubout_test::PlaceBox(parent, {0, 0, 400, 400});
  parent->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::MakeImage(rt, "Left", parent, {0, 0, 200, 400});
  rubout_test::MakeImage(rt, "Right", parent, {200, 0, 200, 400});
  auto* other = rubout_test::MakeImage(rt, "Other", canvas, {500, 0, 100, 100});
  other->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Hover({50, 50});
  pointer.Hover({300, 50});
  pointer.Hover({550, 50});
  pointer.Hover({900, 900});
  EXPECT_EQ(log, (Log{"Card.Enter", "Card.Exit", "Other.Enter", "Other.Exit"}));
}

// Logs drag events and clicks on one object, so their relative order can be checked. It does not
// own the log, which has to outlive the events it receives.
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
 public:
  explicit DragRecorder(Log* log) : log_(log) {}
  void OnBeginDrag(engine::PointerEventData&) override { log_->push_back("Begin"); }
  void OnDrag(engine::PointerEventData& e) override {
    // Cut to whole pixels so that the expected text stays simple.
    log_->push_back("Drag " + std::to_string(static_cast<int>(e.position.x)));
  }
  void OnEndDrag(engine::PointerEventData&) override { log_->push_back("End"); }
  void OnPointerClick(engine::PointerEventData&) override { log_->push_back("Click"); }

 private:
  Log* log_;
};

// The move to 105 is 5 pixels from the press and starts nothing. At 120 the distance is 20, so
// Begin and the first Drag come from the same move. Repeating 120 adds no event. On release Click
// comes before End, and it still comes at all because the object being dragged is also the one
// that took the press.
TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
  auto* knob = rubout_test::MakeImage(rt, "Knob", canvas, {0, 0, 500, 500});
  knob->AddComponent<DragRecorder>(&log);
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({100, 100});
  pointer.Move({105, 100});  // under the 10-pixel threshold
  pointer.Move({120, 100});
  pointer.Move({120, 100});  // no movement, no drag event
  pointer.Move({140, 100});
  pointer.Up({140, 100});
  EXPECT_EQ(log, (Log{"Begin", "Drag 120", "Drag 140", "Click", "End"}));
}

// "Item" has no drag handler, so the 30-pixel move begins a drag on its parent "List". As the
// press belongs to a different object, "Item" gets its Up at once, between Begin and the first
// Drag, and loses its Click. The pointer is still over "Item" at x = 80, so the Click is lost to
// the drag and not to leaving the object.
TEST_F(EventSystemTest, ADragTakenByAnotherObjectCancelsThePressAndItsClick) {
  auto* list = rubout_test::MakeImage(rt, "List", canvas, {0, 0, 500, 500});
  list->AddComponent<DragRecorder>(&log);
  auto* item = rt.scene().CreateGameObject("Item", list);
  rubout_test::PlaceBox(item, {0, 0, 100, 100});
  item->AddComponent<engine::UiImage>();
  item->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({50, 50});
  pointer.Move({80, 50});
  pointer.Up({80, 50});
  EXPECT_EQ(log, (Log{"Item.Enter", "Item.Down", "Begin", "Item.Up", "Drag 80", "End"}));
}

// The object is destroyed between Down and the next move. Neither the move nor the release may
// send it another event, so the log ends at Down.
TEST_F(EventSystemTest, DestroyingThePressedObjectDuringThePressIsSafe) {
  auto* box = rubout_test::MakeImage(rt, "Box", canvas, {0, 0, 500, 500});
  box->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({50, 50});
  engine::Destroy(box);
  pointer.Move({60, 50});
  pointer.Up({60, 50});
  EXPECT_EQ(log, (Log{"Box.Enter", "Box.Down"}));
}

// Uses a second runtime because the fixture's own already holds an event system. The box could be
// hit by a raycast, but without an event system nothing turns the tap into events.
TEST_F(EventSystemTest, NoEventSystemMeansNoEvents) {
  engine::Runtime bare;
  auto* c = rubout_test::MakeCanvas(bare, "Canvas");
  auto* box = rubout_test::MakeImage(bare, "Box", c, {0, 0, 500, 500});
  box->AddComponent<rubout_test::PointerRecorder>(&log);
  rubout_test::ScriptedPointer pointer(bare);
  pointer.Tap({50, 50});
  EXPECT_TRUE(log.empty());
}

// Handing the source back with null puts the event system on the primary pointer again: a test
// that scripted the pointer must not leave every later event system deaf.
TEST(EventSystemPointerSource, NullGoesBackToThePrimaryPointer) {
  engine::Runtime rt;
  rt.scene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  auto* c = rubout_test::MakeCanvas(rt, "Canvas");
  auto* box = rubout_test::MakeImage(rt, "Box", c, {0, 0, 500, 500});
  Log log;
  box->AddComponent<rubout_test::PointerRecorder>(&log);
  // Installs a source that reports only default samples, so events can arrive below only if
  // passing null really removes it.
  engine::EventSystem::SetPointerSource([] { return engine::PointerSample{}; });
  engine::EventSystem::SetPointerSource(nullptr);

  engine::Input::Reset();
  engine::Input::BeginFrame();
  engine::Input::Press({50, 50});
  // Calls the phase directly without running a frame. One pass over a fresh press sends both
  // events, Enter before Down.
  engine::EventSystem::RunPhase();
  engine::Input::Reset();
  EXPECT_EQ(log, (Log{"Box.Enter", "Box.Down"}));
}

}  // namespace
