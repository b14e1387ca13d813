/*
 * Covers the engine's events, callbacks, coroutine tasks and asynchronous scene loading. The event
 * tests change the subscriber list during a raise or destroy a subscriber's owner. The task tests
 * use a TaskSource as the producer and small coroutines as awaiters, completing the source before
 * or after the await to compare both paths. Time and deferred work advance only when a test runs
 * frames on its Runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/task.h"

namespace {

TEST(Event, HandlerUnsubscribingItselfDuringRaiseDoesNotStopOthers) {
  engine::Event<> ev;
  std::vector<std::string> calls;
  // Declared ahead of the lambda, which captures it by reference and reads it only during a raise,
  // when it already holds the real token.
  engine::EventToken first = 0;
  first = ev.Subscribe([&] {
    calls.push_back("first");
    ev.Unsubscribe(first);
  });
  ev.Subscribe([&] { calls.push_back("second"); });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(Event, SubscribingDuringRaiseOnlyAffectsLaterRaises) {
  engine::Event<int> ev;
  std::vector<int> seen;
  ev.Subscribe([&](int v) {
    seen.push_back(v);
    // Were the new handler called within the same raise, `seen` would also hold 10.
    ev.Subscribe([&](int w) { seen.push_back(w * 10); });
  });
  ev.Raise(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Event, RaiseWithoutHandlersAndDestroyedOwnersAreSkipped) {
  engine::Runtime rt;
  engine::Event<> ev;
  ev.Raise();  // nothing subscribed: nothing happens
  struct Owner : engine::Component {};
  auto* go = rt.scene().CreateGameObject("o");
  auto* owner = go->AddComponent<Owner>();
  int count = 0;
  // Passing the owner ties the handler to that component's life: the raise after its destruction
  // must leave `count` at 1 without an Unsubscribe.
  ev.Subscribe([&] { ++count; }, owner);
  ev.Raise();
  engine::DestroyImmediate(go);
  ev.Raise();
  EXPECT_EQ(count, 1);
}

TEST(Callback, CombinesAndReplaces) {
  engine::Callback<> cb;
  int a = 0, b = 0;
  EXPECT_FALSE(cb);
  cb += [&] { ++a; };
  cb += [&] { ++b; };
  cb.Invoke();
  // Assignment drops both earlier handlers, so the second Invoke adds 10 to `a` (1 + 10 = 11) and
  // leaves `b` at 1.
  cb = [&] { a += 10; };
  cb.Invoke();
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 1);
}

engine::Task<int> AddLater(engine::Task<int> input, int add) {
  int v = co_await input;
  co_return v + add;
}

// Throws after the await for positive input, so the error ends up in the returned task and not in
// the caller.
engine::Task<int> Failing(engine::Task<int> input) {
  int v = co_await input;
  if (v > 0) throw engine::TaskError("load of 'x' failed");
  co_return v;
}

TEST(Task, CompletedTaskContinuesInlineAndPendingOneAtTheNextFrame) {
  engine::Runtime rt;
  engine::TaskSource<int> done;
  // The source is completed before the await, so AddLater runs to its end inside the call: 4 + 1 =
  // 5 with no frame run.
  done.SetResult(4);
  engine::Task<int> inline_ = AddLater(done.GetTask(), 1);
  EXPECT_TRUE(inline_.IsDone());
  EXPECT_EQ(inline_.Result(), 5);

  engine::TaskSource<int> later;
  // The lambda holds a copy of the source, yet completing it also completes the task taken from
  // the original: copies share one state. It is mutable because SetResult is called on the
  // captured copy.
  rt.PostNextFrame([later]() mutable { later.SetResult(7); });
  engine::Task<int> t = AddLater(later.GetTask(), 1);
  EXPECT_FALSE(t.IsDone());
  rt.RunFrame();
  EXPECT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 8);
}

engine::Task<std::shared_ptr<int>> Forward(engine::Task<std::shared_ptr<int>> input) {
  std::shared_ptr<int> v = co_await input;
  co_return v;
}

// A shared pointer shows up a value moved out for the first awaiter, since the second would then
// get null.
TEST(Task, EveryAwaiterOfOneTaskGetsTheValue) {
  engine::Runtime rt;
  engine::TaskSource<std::shared_ptr<int>> src;
  engine::Task<std::shared_ptr<int>> a = Forward(src.GetTask());
  engine::Task<std::shared_ptr<int>> b = Forward(src.GetTask());
  src.SetResult(std::make_shared<int>(3));
  ASSERT_TRUE(a.Result());
  ASSERT_TRUE(b.Result());
  EXPECT_EQ(*b.Result(), 3);
}

TEST(Task, FailureReachesTheAwaiterAndAnUnawaitedOneIsLogged) {
  engine::Runtime rt;
  engine::LogCapture capture;
  engine::TaskSource<int> src;
  src.SetResult(1);
  engine::Task<int> awaited = Failing(src.GetTask());
  EXPECT_THROW(awaited.Result(), engine::TaskError);
  EXPECT_FALSE(capture.Contains("nobody awaited"));

  // The coroutine outlives its dropped task object. SetResult(1) later resumes it, it throws, and
  // with no one left to receive the error it must reach the log.
  engine::TaskSource<int> pending;
  { (void)Failing(pending.GetTask()); }  // dropped before it completes
  pending.SetResult(1);
  EXPECT_TRUE(capture.Contains("load of 'x' failed", engine::LogLevel::Error));
}

TEST(Task, RealTimeDelayCompletesAtTheContinuationPoint) {
  engine::Runtime rt;
  rt.RunFrame();
  engine::Task<void> d = engine::DelayRealSeconds(1.0);
  // At 60 frames a second the delay takes 60 frames, so it is still pending after 59 and completes
  // in the next one.
  rt.RunFrames(59);
  EXPECT_FALSE(d.IsDone());
  rt.RunFrame();
  EXPECT_TRUE(d.IsDone());
}

TEST(Scene, LoadingReplacesEverythingButKeptObjects) {
  engine::Runtime rt;
  rt.SetSceneBuilder([](const std::string& name, engine::Scene& scene) {
    // Returning false marks the name as unknown, which is what makes the later load of "Nope"
    // fail.
    if (name != "Game") return false;
    scene.CreateGameObject("Built");
    return true;
  });
  auto* kept = rt.scene().CreateGameObject("Kept");
  rt.DontDestroyOnLoad(kept);
  // A Ref can be tested after its object is destroyed, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> gone(rt.scene().CreateGameObject("Gone"));
  engine::Task<void> load = rt.LoadSceneAsync("Game");
  EXPECT_FALSE(load.IsDone());
  rt.RunFrame();
  EXPECT_TRUE(load.IsDone());
  EXPECT_FALSE(gone);
  EXPECT_NE(rt.scene().Find("Kept"), nullptr);
  EXPECT_NE(rt.scene().Find("Built"), nullptr);
  EXPECT_EQ(rt.scene().name(), "Game");

  engine::LogCapture capture;
  engine::Task<void> bad = rt.LoadSceneAsync("Nope");
  rt.RunFrame();
  EXPECT_TRUE(bad.IsFaulted());
  (void)bad.Error();
}

}  // namespace
