/*
 * Runs LevelFactory and AssetProvider against a real asset system that reads level files from a
 * temporary directory. A load finishes in the frame run by rt.RunFrame(), so a test can look at
 * its task before and after completion. Handles are counted in two places: provider.HandleCount
 * tells what the provider has recorded for a key, and Held what the asset system still holds, and
 * a release has to bring both down. Ending a lap through the factory also changes the stored
 * progress.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/asset_provider.h"
#include "game/flow/level_factory.h"
#include "game/flow/level_sequence.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/remote_configs_service.h"
#include "game/level/progress_service.h"
#include "tests/support/temp_dir.h"

namespace {

using Assets::AssetProvider;
using Assets::LevelFactory;
using TemplatePtr = std::shared_ptr<const engine::Template>;

constexpr int kLevels = 22;  // enough for the lap end's position 20
constexpr const char* kAnchorPath = "levels/levels_anchor.json";

// Gives each level its own key of 32 hex digits, and the buffer has one more character for the
// closing null. The constant does not fit a signed int, so the sum is unsigned, as %x requires.
// Level 10 ends in a11ce00a.
std::string Guid(int level) {
  char text[33];
  std::snprintf(text, sizeof text, "%032x", 0xa11ce000 + level);
  return text;
}

std::string LevelPath(int level) { return "levels/level_" + std::to_string(level) + ".json"; }

// The stream is a temporary, so the file is written and closed at the end of the statement, before
// a load can read it. Opening it truncates, which lets a test replace a level file made by SetUp.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Real content on disk, the real level order and progress, the real asset system and loop.
class LevelLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string guids;
    for (int i = 0; i < kLevels; ++i) {
      // The separator goes in front of each entry but the first, because JSON allows no trailing
      // comma.
      guids += std::string(i ? ",\n" : "") + "\"" + Guid(i) + "\": \"" + LevelPath(i) + "\"";
      WriteLevel(i, "{\"name\": \"Level" + std::to_string(i) + "\"}");
      list.listOfLevels.push_back(Guid(i));
    }
    WriteFile(dir / "catalog.json",
              "{\"guids\": {" + guids + "}, \"addresses\": {\"LevelsAnchor\": \"" + kAnchorPath + "\"}}");
    WriteFile(dir / kAnchorPath, R"({"name": "Anchor"})");
    // The service was built while list was still empty, so Initialize has to come after the loop
    // that fills it.
    sequence.Initialize();
  }
  // Every load started has finished, so no coroutine is left waiting on the loop.
  void TearDown() override { rt.RunFrame(); }

  void WriteLevel(int level, const std::string& json) { WriteFile(dir / LevelPath(level), json); }

  // Loads of this asset that hold it in the asset system now.
  int Held(const std::string& key) { return assets.HandleCount(key); }

  // Members are built from top to bottom and destroyed in reverse. Later ones work on earlier
  // ones, so the factory and the provider go before the asset system, and the directory goes last.
  rubout_test::TempDir dir{"level-loading"};
  engine::AssetSystem assets{{dir.path()}};
  engine::Runtime rt;
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(dir / "data");
  Infrastructure::ProgressService progress{prefs};
  LevelSequence list;
  RemoteConfigsService config;
  Infrastructure::MainLevelSequenceService sequence{config, list, progress, prefs};
  AssetProvider provider{assets};
  LevelFactory factory{provider, sequence};
};

TEST_F(LevelLoadingTest, ACachedLevelIsCompleteOnReturnAndStillBecomesTheLastAskedFor) {
  auto first = factory.GetLevel(0);
  EXPECT_EQ(factory.LastInstantiatedAssetGUID(), Guid(0));
  EXPECT_FALSE(first.IsDone());
  rt.RunFrame();
  ASSERT_TRUE(first.IsDone());
  const TemplatePtr loaded = first.Result();
  EXPECT_EQ(loaded->name(), "Level0");

  // Level 1 becomes the last one asked for, so the next request can show that a cache hit moves
  // the value back to level 0.
  auto other = factory.GetLevel(1);
  EXPECT_EQ(factory.LastInstantiatedAssetGUID(), Guid(1));
  auto again = factory.GetLevel(0);
  EXPECT_EQ(factory.LastInstantiatedAssetGUID(), Guid(0));
  // No frame has run since the request, so the task was complete on return. The same pointer and a
  // single handle show that nothing was loaded again.
  ASSERT_TRUE(again.IsDone());
  EXPECT_EQ(again.Result(), loaded);
  EXPECT_EQ(provider.HandleCount(Guid(0)), 1);
  rt.RunFrame();
  EXPECT_EQ(other.Result()->name(), "Level1");
}

TEST_F(LevelLoadingTest, PreloadThenGetLoadsTwiceAndOneCleanReleasesBothAndForgetsTheLevel) {
  // Both requests are made before a frame runs. The preload has not finished, so GetLevel finds
  // nothing to reuse and starts a load of its own, which makes two handles for one key.
  factory.PreloadLevel(2, false);
  auto fetched = factory.GetLevel(2);
  rt.RunFrame();
  ASSERT_TRUE(fetched.IsDone());
  EXPECT_EQ(provider.HandleCount(Guid(2)), 2);
  EXPECT_EQ(Held(Guid(2)), 2);
  EXPECT_TRUE(factory.GetLevel(2).IsDone());

  factory.Clean(Guid(2));
  EXPECT_EQ(provider.HandleCount(Guid(2)), 0);
  EXPECT_EQ(Held(Guid(2)), 0);
  // Neither the factory nor the provider hands it out any more: a new load starts.
  auto reloaded = factory.GetLevel(2);
  EXPECT_FALSE(reloaded.IsDone());
  rt.RunFrame();
  EXPECT_EQ(reloaded.Result()->name(), "Level2");
  // One and not three: the handles released by Clean have not come back.
  EXPECT_EQ(Held(Guid(2)), 1);
}

TEST_F(LevelLoadingTest, PreloadOfACachedLevelStartsNoLoadButStillEndsTheLap) {
  factory.GetLevel(0);
  rt.RunFrame();
  const std::string last = factory.LastInstantiatedAssetGUID();

  factory.PreloadLevel(0, true);
  EXPECT_EQ(provider.HandleCount(Guid(0)), 1);
  // The true passed to PreloadLevel ends the lap although the level is cached. The lap goes from 0
  // to 1 and the position to 20, which lies within the 22 levels and so reads back without
  // wrapping.
  EXPECT_EQ(progress.Lap(), 1);
  EXPECT_EQ(progress.LevelIndex(), 20);
  EXPECT_EQ(factory.LastInstantiatedAssetGUID(), last);
}

TEST_F(LevelLoadingTest, CleanAllReleasesEveryRecordedHandleButNotTheAnchor) {
  provider.Initialize();
  factory.GetLevel(0);
  factory.GetLevel(1);
  // Asked for before the frame, so level 1 has two handles and CleanAll must release more than one
  // for a key.
  factory.PreloadLevel(1, false);
  rt.RunFrame();
  ASSERT_EQ(Held(kAnchorPath), 1);
  ASSERT_EQ(Held(Guid(1)), 2);

  factory.CleanAll();
  EXPECT_EQ(Held(Guid(0)), 0);
  EXPECT_EQ(Held(Guid(1)), 0);
  EXPECT_EQ(Held(kAnchorPath), 1);
  EXPECT_FALSE(factory.GetLevel(0).IsDone());
  EXPECT_FALSE(factory.GetLevel(1).IsDone());
}

TEST_F(LevelLoadingTest, CleanOfAnUnknownOrEmptyKeyChangesNothing) {
  factory.GetLevel(0);
  rt.RunFrame();
  factory.Clean(Guid(9));
  factory.Clean("");
  EXPECT_EQ(Held(Guid(0)), 1);
  EXPECT_TRUE(factory.GetLevel(0).IsDone());
}

TEST_F(LevelLoadingTest, AFailedLoadFailsTheTaskStaysRecordedAndIsTriedAgain) {
  // The file exists and is valid JSON, so the load fails over its content and not over a missing
  // file, as the preload test below does.
  WriteLevel(3, R"({"name": "Level3", "components": [{"type": "NoSuchComponent"}]})");
  engine::LogCapture log;
  auto failed = factory.GetLevel(3);
  rt.RunFrame();
  ASSERT_TRUE(failed.IsFaulted());
  try {
    // Result throws the load's error. The message must name both the file and the component type,
    // or a broken level could not be traced from it.
    failed.Result();
    ADD_FAILURE() << "a failed load gave a template";
  } catch (const engine::TaskError& e) {
    EXPECT_NE(std::string(e.what()).find(LevelPath(3)), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("NoSuchComponent"), std::string::npos) << e.what();
  }

  // With the file mended, the retry succeeds only if the failure was not cached and the disk is
  // read again.
  WriteLevel(3, R"({"name": "Level3"})");
  auto retried = factory.GetLevel(3);
  EXPECT_FALSE(retried.IsDone());
  rt.RunFrame();
  ASSERT_TRUE(retried.IsDone());
  EXPECT_EQ(retried.Result()->name(), "Level3");
  // The failed handle is still the provider's until the level is released.
  EXPECT_EQ(provider.HandleCount(Guid(3)), 2);
  factory.Clean(Guid(3));
  EXPECT_EQ(provider.HandleCount(Guid(3)), 0);
  EXPECT_EQ(Held(Guid(3)), 0);
}

TEST_F(LevelLoadingTest, APreloadFailureStaysInsideThePreloadAndIsLogged) {
  std::filesystem::remove(dir / LevelPath(4));
  engine::LogCapture log;
  factory.PreloadLevel(4, false);
  rt.RunFrame();
  // Nobody waits for a preload, so its error has to end in the log. RunFrame returning normally
  // shows that it did not escape into the loop.
  EXPECT_TRUE(log.Contains(LevelPath(4), engine::LogLevel::Error));
  EXPECT_FALSE(factory.GetLevel(4).IsDone());
}

TEST_F(LevelLoadingTest, AHandleReleasedBeforeItFinishesIsNotHandedOutLater) {
  auto pending = provider.Load<engine::Template>(Guid(5));
  // The release comes while the load is still pending. The waiting task gets its template all the
  // same, but no handle remains, so the next request has to start afresh.
  factory.Clean(Guid(5));
  rt.RunFrame();
  EXPECT_EQ(pending.Result()->name(), "Level5");
  EXPECT_EQ(Held(Guid(5)), 0);

  auto next = provider.Load<engine::Template>(Guid(5));
  EXPECT_FALSE(next.IsDone());
  rt.RunFrame();
  EXPECT_EQ(Held(Guid(5)), 1);
}

TEST_F(LevelLoadingTest, AFinishedLoadOfAnotherTypeGivesNothingAndStartsNoLoad) {
  struct Note {};
  provider.Load<engine::Template>(Guid(6));
  rt.RunFrame();
  // A finished handle exists for the key, but its type does not match. The answer is a completed
  // task with null, not an error, and the handle count stays at 1.
  auto other = provider.Load<Note>(Guid(6));
  ASSERT_TRUE(other.IsDone());
  EXPECT_EQ(other.Result(), nullptr);
  EXPECT_EQ(provider.HandleCount(Guid(6)), 1);
}

TEST_F(LevelLoadingTest, AnEmptyReferenceFailsAtOnceWithoutALoad) {
  auto load = provider.Load<engine::Template>("");
  ASSERT_TRUE(load.IsFaulted());
  EXPECT_THROW(load.Result(), engine::TaskError);
  EXPECT_EQ(provider.HandleCount(""), 0);
}

}  // namespace
