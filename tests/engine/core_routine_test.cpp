/*
 * Checks when coroutines on a component run, resume and end. Stepper's routines log the frame
 * count each time they gain control, so the expected logs state the exact frame of every step. A
 * routine runs up to its first wait inside StartCoroutine, and the tests then advance it by
 * running frames by hand. The fixture gives each test its own runtime, object and Stepper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

class Stepper : public engine::Component {
 public:
  std::vector<std::string> log;

  engine::Routine Frames(int n) {
    // Waits n times, so it logs n "frame" lines and one "done" line, the latter n frames after the
    // start.
    for (int i = 0; i < n; ++i) {
      log.push_back("frame " + std::to_string(engine::Time::frameCount()));
      co_await engine::NextFrame();
    }
    log.push_back("done " + std::to_string(engine::Time::frameCount()));
  }

  engine::Routine Seconds(double s) {
    log.push_back("start " + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForSeconds(s);
    log.push_back("after " + std::to_string(engine::Time::frameCount()));
  }

  engine::Routine Until(bool* flag) {
    // Keeps only the pointer, so the flag has to outlive the routine.
    co_await engine::WaitUntil([flag] { return *flag; });
    log.push_back("until " + std::to_string(engine::Time::frameCount()));
  }

  engine::Routine Outer() {
    // The inner routine logs its first line during this call, before the outer one begins to wait.
    engine::RoutineHandle inner = StartCoroutine(Frames(2));
    co_await engine::WaitForRoutine(inner);
    log.push_back("outer " + std::to_string(engine::Time::frameCount()));
  }

  engine::Routine DeactivateSelfThenWait() {
    // Ends this routine, but the code up to the next co_await still runs; after that it is not
    // resumed.
    gameObject()->SetActive(false);
    log.push_back("ran to the wait");
    co_await engine::NextFrame();
    log.push_back("must not run");
  }
};

class RoutineTest : public testing::Test {
 protected:
  engine::Runtime rt;
  // These initialisers run in declaration order, so the runtime must stay first and the object
  // ahead of its component.
  engine::GameObject* go = rt.scene().CreateGameObject("R");
  Stepper* s = go->AddComponent<Stepper>();
};

using Log = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOnceAFrame) {
  rt.RunFrame();                    // frame 0
  s->StartCoroutine(s->Frames(2));  // started after frame 0 has run
  // The count stays 0 until the next frame begins, so the first step still logs frame 0.
  EXPECT_EQ(s->log, (Log{"frame 0"}));
  rt.RunFrame();
  rt.RunFrame();
  EXPECT_EQ(s->log, (Log{"frame 0", "frame 1", "done 2"}));
}

TEST_F(RoutineTest, TwoSecondsAreExactlyOneHundredTwentyFrames) {
  // Ten frames, 0 to 9, leave the count at 9. Two seconds are 120 frames, so the routine resumes
  // in frame 9 + 120 = 129 and is still waiting after 119.
  rt.RunFrames(10);
  s->StartCoroutine(s->Seconds(2.0));
  rt.RunFrames(119);
  EXPECT_EQ(s->log.size(), 1u);
  rt.RunFrame();
  EXPECT_EQ(s->log, (Log{"start 9", "after 129"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitForAnotherRoutine) {
  bool flag = false;
  s->StartCoroutine(s->Until(&flag));
  rt.RunFrames(3);
  EXPECT_TRUE(s->log.empty());
  flag = true;
  rt.RunFrame();
  EXPECT_EQ(s->log, (Log{"until 3"}));

  s->log.clear();
  s->StartCoroutine(s->Outer());
  rt.RunFrames(3);
  // The inner routine starts at count 3 and ends in frame 5; the outer one resumes a frame later,
  // in frame 6.
  EXPECT_EQ(s->log, (Log{"frame 3", "frame 4", "done 5", "outer 6"}));
}

TEST_F(RoutineTest, StoppedByDeactivationAndDestructionButNotByDisabling) {
  struct Case {
    const char* name;
    void (*act)(engine::GameObject*, Stepper*);
    bool keepsRunning;
  };
  const Case cases[] = {
      {"disable component", [](engine::GameObject*, Stepper* st) { st->SetEnabled(false); }, true},
      {"deactivate object", [](engine::GameObject* g, Stepper*) { g->SetActive(false); }, false},
      {"stop all", [](engine::GameObject*, Stepper* st) { st->StopAllCoroutines(); }, false},
      {"destroy object", [](engine::GameObject* g, Stepper*) { engine::Destroy(g); }, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto* g = rt.scene().CreateGameObject("case");
    // The row that destroys the object leaves `g` dangling after the frame, so the cleanup below
    // goes through this Ref.
    engine::Ref<engine::GameObject> alive(g);
    auto* st = g->AddComponent<Stepper>();
    // A hundred waits cannot run out in the single frame below, so a stopped routine was stopped
    // by the action.
    engine::RoutineHandle h = st->StartCoroutine(st->Frames(100));
    ASSERT_TRUE(h);
    tc.act(g, st);
    rt.RunFrame();
    EXPECT_EQ(rt.IsRoutineRunning(h), tc.keepsRunning);
    if (alive) engine::DestroyImmediate(alive.get());
  }
}

TEST_F(RoutineTest, RoutineDeactivatingItsOwnObjectRunsToItsWaitThenEnds) {
  engine::RoutineHandle h = s->StartCoroutine(s->DeactivateSelfThenWait());
  EXPECT_EQ(s->log, (Log{"ran to the wait"}));
  // The routine is already over when StartCoroutine returns, and activating the object again does
  // not bring it back.
  EXPECT_FALSE(rt.IsRoutineRunning(h));
  go->SetActive(true);
  rt.RunFrames(2);
  EXPECT_EQ(s->log, (Log{"ran to the wait"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndReturnsEmpty) {
  engine::LogCapture capture;
  go->SetActive(false);
  engine::RoutineHandle h = s->StartCoroutine(s->Frames(1));
  EXPECT_FALSE(h);
  EXPECT_TRUE(capture.Contains("inactive", engine::LogLevel::Error));
  // The body did not even reach its first line, which would have logged a frame.
  EXPECT_TRUE(s->log.empty());
}

}  // namespace
