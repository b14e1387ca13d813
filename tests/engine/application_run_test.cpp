#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "tests/support/temp_dir.h"

namespace {

// A one-frame headless run with its data folder and SDK log in `dir`.
app::CommandLine OneHeadlessFrame(const rubout_test::TempDir& dir) {
  app::CommandLine options;
  options.headless = true;
  options.frames = 1;
  options.seed = 1;
  options.dataDir = (dir.path() / "data").string();
  options.sdkLogFile = (dir.path() / "sdk.jsonl").string();
  return options;
}

// Runs in one process (the replays) share the pointer: a run that ended with the finger down must
// not leave the next one holding it, or that run's first press would count as a mere move.
TEST(ApplicationRun, StartsWithThePointerUp) {
  rubout_test::TempDir dir{"app-run"};
  engine::Input::Press({540, 1170});
  const app::CommandLine options = OneHeadlessFrame(dir);
  app::Application application(options);
  application.SetHeadlessScale(0.25f);
  ASSERT_EQ(application.Start(), 0);
  EXPECT_FALSE(engine::Input::PointerHeld());
  engine::Input::Press({540, 1170});
  EXPECT_TRUE(engine::Input::PointerDown());
  application.RunFrame();
  EXPECT_EQ(application.Finish(), 0);
  engine::Input::Reset();
}

// The settings name layers for the run only: a test or run after it starts without them.
TEST(ApplicationRun, ItsLayerNamesEndWithIt) {
  rubout_test::TempDir dir{"app-run"};
  const app::CommandLine options = OneHeadlessFrame(dir);
  {
    app::Application application(options);
    application.SetHeadlessScale(0.25f);
    ASSERT_EQ(application.Start(), 0);
    EXPECT_EQ(engine::Layers::NameToLayer("Erase"), 8);
    application.RunFrame();
    EXPECT_EQ(application.Finish(), 0);
  }
  EXPECT_EQ(engine::Layers::NameToLayer("Erase"), -1);
  EXPECT_EQ(engine::Layers::NameToLayer("Water"), -1);
  EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
}

}  // namespace
