/*
 * Pins down when the engine calls each component callback and how objects are destroyed, found and
 * re-parented. A Recorder writes every callback to a list owned by the fixture; a test performs
 * one step, takes the list and compares it with the exact expected sequence. Because taking also
 * empties the list, each comparison covers just the calls since the last one. Frames are run by
 * hand, so deferred work happens only at a RunFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace {

// Points to the running test's list and is null outside a test, which Note checks for.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    // The runtime is destroyed after TearDown has cleared the pointer, so callbacks from that
    // teardown are dropped here.
    if (g_calls) g_calls->push_back(id_ + "." + what);
  }
  std::string id_;
};

class LifecycleTest : public testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Returns the calls so far and leaves an empty list behind.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  // Declared before the runtime, so it is also destroyed after it.
  std::vector<std::string> calls;
  engine::Runtime rt;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderAcrossAddActivateDeactivateDestroy) {
  auto* go = rt.scene().CreateGameObject("A");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

  rt.RunFrame();
  // Start comes right before the first Update, and there is no FixedUpdate in the frame in which a
  // component starts. From the next frame on, FixedUpdate runs ahead of Update.
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));

  rt.RunFrame();
  EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  go->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
  rt.RunFrame();
  EXPECT_EQ(Take(), Calls{});

  go->SetActive(true);
  // Only OnEnable repeats on reactivation; Awake and Start happen once in a component's life.
  EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));

  engine::Destroy(go);
  EXPECT_EQ(Take(), Calls{});  // deferred to the end of the frame
  rt.RunFrame();
  // An object marked for destruction still takes part in the whole frame, then gets OnDisable
  // before OnDestroy.
  EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveSubtreeWakesOnFirstActivation) {
  struct Case {
    const char* name;
    bool parentActive;
    bool childActive;
    // Calls expected as soon as the component is added. They come only if the object and its
    // parent are both active; otherwise even Awake waits.
    Calls onAdd;
    // Calls expected when the parent is activated afterwards; checked only in the row where it
    // starts inactive.
    Calls onActivateParent;
  };
  const Case cases[] = {
      {"both active", true, true, {"c.Awake", "c.OnEnable"}, {}},
      {"parent inactive", false, true, {}, {"c.Awake", "c.OnEnable"}},
      {"child inactive", true, false, {}, {}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto* parent = rt.scene().CreateGameObject("P");
    auto* child = rt.scene().CreateGameObject("C", parent);
    parent->SetActive(tc.parentActive);
    child->SetActive(tc.childActive);
    child->AddComponent<Recorder>("c");
    EXPECT_EQ(Take(), tc.onAdd);
    if (!tc.parentActive) {
      parent->SetActive(true);
      EXPECT_EQ(Take(), tc.onActivateParent);
    }
    engine::DestroyImmediate(parent);
    // Throws away the calls made by the destruction, so the next row starts with an empty list.
    Take();
  }
}

TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
  auto* go = rt.scene().CreateGameObject("A");
  auto* r = go->AddComponent<Recorder>("a");
  Take();
  r->SetEnabled(false);
  // Disabling the component alone gives the same OnDisable as deactivating its object.
  EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
  rt.RunFrame();
  EXPECT_EQ(Take(), Calls{});
  r->SetEnabled(true);
  rt.RunFrame();
  // Start was held back while the component was disabled. FixedUpdate is missing although this is
  // the second frame, because the component only starts in it.
  EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    void Update() override {
      // Without this flag every Update would add another Recorder.
      if (!spawned) {
        spawned = true;
        gameObject()->AddComponent<Recorder>("late");
      }
    }
    bool spawned = false;
  };
  auto* go = rt.scene().CreateGameObject("A");
  go->AddComponent<Spawner>();
  rt.RunFrame();
  // The new component wakes at once inside AddComponent but gets no Start, Update or LateUpdate in
  // the current frame.
  EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
  rt.RunFrame();
  EXPECT_EQ(Take(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, RefTestsFalseOnlyAfterRealDestruction) {
  auto* go = rt.scene().CreateGameObject("A");
  auto* r = go->AddComponent<Recorder>("a");
  engine::Ref<engine::GameObject> goRef(go);
  engine::Ref<Recorder> compRef(r);
  engine::Destroy(go);
  EXPECT_TRUE(goRef);  // still there until the end of the frame
  rt.RunFrame();
  EXPECT_FALSE(goRef);
  // Destroying the object takes its components with it, so a Ref to a component turns false too.
  EXPECT_FALSE(compRef);

  auto* other = rt.scene().CreateGameObject("B");
  engine::Ref<engine::GameObject> otherRef(other);
  // Takes effect within the call, with no frame needed.
  engine::DestroyImmediate(other);
  EXPECT_FALSE(otherRef);
}

TEST_F(LifecycleTest, DelayedDestroyHappensAfterGameTime) {
  auto* go = rt.scene().CreateGameObject("A");
  engine::Ref<engine::GameObject> ref(go);
  rt.RunFrame();  // frame 0, time 0
  // Counted from time 0, the delay is over in frame 30 (30/60 = 0.5); reaching the time exactly is
  // enough.
  engine::Destroy(go, 0.5);
  rt.RunFrames(29);  // up to frame 29, time 29/60 < 0.5
  EXPECT_TRUE(ref);
  rt.RunFrame();  // frame 30, time 0.5
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LookupIsDepthFirstInChildOrderAndRespectsActivity) {
  auto* root = rt.scene().CreateGameObject("Root");
  auto* a = rt.scene().CreateGameObject("A", root);
  auto* a1 = rt.scene().CreateGameObject("A1", a);
  auto* b = rt.scene().CreateGameObject("B", root);
  // Root has the children A and B, and A has the child A1. Going depth first reaches A1 before B,
  // although B is nearer to the root.
  auto* r1 = a1->AddComponent<Recorder>("a1");
  auto* r2 = b->AddComponent<Recorder>("b");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r1);
  // A1 keeps its own active flag but counts as inactive below A, so the search moves on to B.
  // Passing true includes inactive objects again.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r1);
  auto all = root->GetComponentsInChildren<Recorder>(true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], r1);
  // The upward search begins at the object itself, which is where this match is found.
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), r1);
  // A path given to an object starts below it, while a path given to the scene starts with the
  // name of a root object.
  EXPECT_EQ(root->Find("A/A1"), a1);
  EXPECT_EQ(rt.scene().Find("Root/B"), b);
  EXPECT_EQ(a1->root(), root);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
  auto* p = rt.scene().CreateGameObject("P");
  p->transform().SetLocalPosition({2, 3, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale({2, 2, 1});
  auto* c = rt.scene().CreateGameObject("C");
  c->transform().SetPosition({4, 3, 0});
  // The world offset from P is (4,3) - (2,3) = (2,0). Undoing the 90 degree turn gives (0,-2), and
  // undoing the scale of 2 gives the local position (0,-1).
  c->SetParent(p, true);
  engine::Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 4, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  EXPECT_NEAR(c->transform().localPosition().x, 0, 1e-5);
  EXPECT_NEAR(c->transform().localPosition().y, -1, 1e-5);
  EXPECT_NEAR(c->transform().rotation(), 0, 1e-5);
  // The world scale stays 1 under a parent scaled by 2, so the local scale must have become 0.5.
  EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-5);
  engine::Vec3 back = c->transform().InverseTransformPoint(c->transform().TransformPoint({1, 0, 0}));
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(LifecycleTest, AwakeSuspensionDefersWakeUntilItEnds) {
  {
    // Holds back Awake and OnEnable until the end of this block. Each component then gets both
    // calls before the next one wakes, in the order they were added.
    engine::Runtime::AwakeSuspension hold(rt);
    auto* go = rt.scene().CreateGameObject("A");
    go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    EXPECT_EQ(Take(), Calls{});
  }
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

}  // namespace
