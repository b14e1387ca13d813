/*
 * Checks how MainLevelSequenceService builds the order of levels at a start of the game, and how
 * ProgressService keeps position, lap and shown number in a preference file. A test stores what an
 * earlier session would have left, then Start sets the remote order, makes the level list and runs
 * Initialize. The order comes from the remote string or from the saved one, and the plain level
 * list plays when the remote string gives nothing usable. Initialize also hands the level count to
 * the progress service, which wraps the positions it reads by that count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/level_sequence.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/my_tools.h"
#include "game/flow/remote_configs_service.h"
#include "game/level/progress_service.h"
#include "game/services/vorlin_game_config.h"
#include "tests/support/param_name.h"
#include "tests/support/temp_dir.h"

namespace {

using Infrastructure::MainLevelSequenceService;
using Infrastructure::ProgressService;
using Ints = std::vector<int>;

std::string Level(int i) { return "level-" + std::to_string(i); }

LevelSequence MakeList(int count) {
  LevelSequence list;
  // The error about an empty level list carries this text, which is how a test recognises it.
  list.source = "test level list";
  for (int i = 0; i < count; ++i) list.listOfLevels.push_back(Level(i));
  return list;
}

// An order string of the given length whose entry p is (p * 7) mod levels.
std::string RemoteOrder(int length, int levels) {
  Ints order;
  // 7 shares no factor with 100 or 200, so no level repeats within the lengths used here. The
  // order begins 0, 7, 14, and with 200 levels entry 29 is 203 mod 200 = 3.
  for (int p = 0; p < length; ++p) order.push_back(p * 7 % levels);
  return MyTools::ConvertIndexListToString(order);
}

// Runs the services on a real preference file, as one start of the game would.
class LevelOrderTest : public testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  // The remote configuration is global and outlives the fixture, so it is emptied here; otherwise
  // the next test could begin with this one's order.
  void TearDown() override { VorlinGameConfig::SetCurrent({}); }

  // The objects go in reverse order of use, because the service works on progress and prefs, and
  // progress works on prefs. The store is then opened from the same directory, so only what
  // reached the file is seen again. sequence stays null until the next Start.
  void Reopen() {
    sequence.reset();
    progress.reset();
    prefs.reset();
    prefs.emplace(engine::PreferenceStore::Open(dir.path()));
    progress = std::make_unique<ProgressService>(*prefs);
  }

  // One start: the remote order as the SDK holds it, then the container's initialisation.
  MainLevelSequenceService& Start(const std::string& remote, int levels) {
    VorlinGameConfig::SetCurrent({remote});
    list = MakeList(levels);
    sequence = std::make_unique<MainLevelSequenceService>(config, list, *progress, *prefs);
    sequence->Initialize();
    // The reference holds until the next Start or Reopen, which destroys the service.
    return *sequence;
  }

  // Writes the keys directly, as an earlier start would have left them. It must come before Start,
  // because Initialize compares the saved length, order and lap with the new remote order.
  void Store(int savedLength, const std::string& savedSequence, int lap, int index) {
    prefs->SetInt("SavedLength", savedLength);
    prefs->SetString("SavedSequence", savedSequence);
    prefs->SetInt("ClassicLapKey", lap);
    prefs->SetInt("ClassicLevelIndexKey", index);
  }

  // Destruction runs from the bottom up, so the service goes before the list, the progress and the
  // store it was given, and the directory goes last.
  rubout_test::TempDir dir;
  std::optional<engine::PreferenceStore> prefs;
  std::unique_ptr<ProgressService> progress;
  RemoteConfigsService config;
  LevelSequence list;
  std::unique_ptr<MainLevelSequenceService> sequence;
};

TEST_F(LevelOrderTest, ProgressDefaultsWhenNothingIsStored) {
  EXPECT_EQ(progress->LevelShowNumber(), 1);
  EXPECT_EQ(progress->Lap(), 0);
  EXPECT_EQ(progress->LevelIndex(), 0);
  EXPECT_EQ(progress->LevelsCount(), 0);
}

struct IndexCase {
  int stored;
  int levelsCount;
  int expected;
};

class ProgressLevelIndex : public LevelOrderTest, public testing::WithParamInterface<IndexCase> {};

TEST_P(ProgressLevelIndex, ReadsWrappedToTheLevelCountAndNeverNegative) {
  // Written past SetLevelIndex, which would store 0 for -7 and leave the handling of a negative
  // value on reading untested.
  prefs->SetInt("ClassicLevelIndexKey", GetParam().stored);
  progress->SetLevelsCount(GetParam().levelsCount);
  EXPECT_EQ(progress->LevelIndex(), GetParam().expected);
}

// With a count above zero the position is taken modulo the count, so 125 of 100 reads 25. A count
// of 0 leaves 125 as it is, where a modulo would divide by zero. A plain remainder would not do
// for -7 of 10, since C++ gives -7 and not 0.
INSTANTIATE_TEST_SUITE_P(Progress, ProgressLevelIndex,
                         testing::Values(IndexCase{125, 100, 25}, IndexCase{125, 0, 125},
                                         IndexCase{100, 100, 0}, IndexCase{20, 10, 0}, IndexCase{-7, 10, 0},
                                         IndexCase{-7, 0, 0}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name. This text has spaces and in some cases a minus sign,
                           // so it goes through ParamName.
                           return rubout_test::ParamName("stored " + std::to_string(info.param.stored) +
                                                             " of " + std::to_string(info.param.levelsCount),
                                                         info.index);
                         });

TEST_F(LevelOrderTest, SettingANegativePositionStoresZero) {
  progress->SetLevelIndex(-3);
  // The default of 99 tells a stored 0 from a key that was not written.
  EXPECT_EQ(prefs->GetInt("ClassicLevelIndexKey", 99), 0);
}

TEST_F(LevelOrderTest, StoredKeysSurviveReopeningTheStore) {
  Start("3 1 2", 10);
  progress->SetLevelIndex(2);
  progress->SetLevelShowNumber(57);
  progress->SetLap(2);

  // Start is not called again after this, so the values below come from the file and have not been
  // written a second time.
  Reopen();
  EXPECT_EQ(prefs->GetInt("ClassicLevelIndexKey"), 2);
  EXPECT_EQ(prefs->GetInt("ClassicLevelShowNumKey"), 57);
  EXPECT_EQ(prefs->GetInt("ClassicLapKey"), 2);
  EXPECT_EQ(prefs->GetString("SavedSequence"), "3 1 2");
  EXPECT_EQ(prefs->GetInt("SavedLength"), 3);
  EXPECT_EQ(progress->LevelShowNumber(), 57);
  EXPECT_EQ(progress->Lap(), 2);
}

// One start of the game: what the store held before, the remote order and the number of levels,
// then what memory and store must hold after Initialize. An empty order means that the plain level
// list plays, and levelsCount is then the length of that list.
struct StartCase {
  const char* name;
  // stored before this start
  int savedLength;
  std::string savedSequence;
  int lap;
  int index;
  // this start
  std::string remote;
  int levels;
  // after Initialize
  Ints order;
  int levelsCount;
  int storedLength;
  std::string storedSequence;
  int storedLap;
  int storedIndex;
};

class LevelOrderStart : public LevelOrderTest, public testing::WithParamInterface<StartCase> {};

TEST_P(LevelOrderStart, BuildsTheOrderAndUpdatesTheStoredProgress) {
  const auto& p = GetParam();
  Store(p.savedLength, p.savedSequence, p.lap, p.index);
  engine::LogCapture log;
  auto& service = Start(p.remote, p.levels);

  EXPECT_EQ(service.LevelSequencesIndexes(), p.order);
  EXPECT_EQ(progress->LevelsCount(), p.levelsCount);
  EXPECT_EQ(prefs->GetInt("SavedLength"), p.storedLength);
  EXPECT_EQ(prefs->GetString("SavedSequence"), p.storedSequence);
  EXPECT_EQ(prefs->GetInt("ClassicLapKey"), p.storedLap);
  // Read from the key and not through LevelIndex(), which wraps: in the ContentDeleted row the
  // store keeps 110 while LevelIndex() would give 10.
  EXPECT_EQ(prefs->GetInt("ClassicLevelIndexKey"), p.storedIndex);
}

// Lines about an order that gave nothing usable (other warnings, about the store, may come too).
int UnusableOrderWarnings(const engine::LogCapture& log) {
  const auto& entries = log.Entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Warning && e.text.find("level order") != std::string::npos;
  }));
}

// Gives the numbers the service should hold for an order string. Entries that do not parse or fall
// outside the levels are dropped: with 10 levels, 5 6 x 12 leaves 5 and 6. The converter logs an
// error for such entries, and the capture takes those lines for the length of the call.
Ints Parsed(const std::string& order, int levels) {
  engine::LogCapture quiet;
  return MyTools::ConvertNumStringToIntList(order, 0, levels);
}

// Both strings follow one formula, so the shorter is exactly the first 100 entries of the longer.
// Going from one to the other is content added to, or cut from, the end of the order.
const std::string kOrder120 = RemoteOrder(120, 200);
const std::string kOrder100 = RemoteOrder(100, 200);

// The lap and the two lengths decide the outcome. Growth from 100 to 120 in lap 2 sets the lap to
// 0 and the position to 100, the first new entry. In lap 0 position 7 stays, because the new
// entries still lie ahead in the same lap. At equal length, lap 0 takes the remote order and a
// later lap keeps the saved one.
INSTANTIATE_TEST_SUITE_P(
    LevelOrder, LevelOrderStart,
    testing::Values(
        // No remote order: the saved values stay as they are.
        StartCase{"NoRemoteOrder", 2, "1 2", 1, 5, "", 10, {}, 10, 2, "1 2", 1, 5},
        StartCase{"BlankRemoteOrder", 2, "1 2", 1, 5, "   ", 10, {}, 10, 2, "1 2", 1, 5},
        StartCase{"FirstStartWithRemoteOrder", 0, "", 0, 0, "4 2 9", 10, {4, 2, 9}, 3, 3, "4 2 9", 0, 0},
        // Play resumes just beyond the old order.
        StartCase{"ContentAddedMidLap", 100, kOrder100, 2, 7, kOrder120, 200, Parsed(kOrder120, 200), 120,
                  120, kOrder120, 0, 100},
        StartCase{"ContentAddedInFirstLap", 100, kOrder100, 0, 7, kOrder120, 200, Parsed(kOrder120, 200), 120,
                  120, kOrder120, 0, 7},
        // Position 110 is not reset; it reads 10 through the wrap.
        StartCase{"ContentDeleted", 120, kOrder120, 1, 110, kOrder100, 200, Parsed(kOrder100, 200), 100, 100,
                  kOrder100, 1, 110},
        // A remote order with nothing usable counts as none: the level list plays and the saved
        // values stay as they are.
        StartCase{
            "RemoteOrderWithNothingUsable", 5, "0 1 2 3 4", 1, 3, "x 99", 10, {}, 10, 5, "0 1 2 3 4", 1, 3},
        StartCase{
            "RemoteOrderOutOfTheIntRange", 0, "", 0, 4, "99999999999999999999", 10, {}, 10, 0, "", 0, 4},
        StartCase{"RemoteOrderWithAnEmptyPieceOneLevelTooFew", 0, "", 0, 4, "1,,2", 2, {}, 2, 0, "", 0, 4},
        StartCase{"SameLengthFirstLapTakesTheNewOrder",
                  3,
                  "1 2 3",
                  0,
                  1,
                  "3 2 1",
                  10,
                  {3, 2, 1},
                  3,
                  3,
                  "3 2 1",
                  0,
                  1},
        StartCase{"SameLengthLaterLapKeepsTheReshuffledOrder",
                  3,
                  "1 2 3",
                  1,
                  1,
                  "3 2 1",
                  10,
                  {1, 2, 3},
                  3,
                  3,
                  "1 2 3",
                  1,
                  1}),
    [](const auto& info) { return info.param.name; });

TEST_F(LevelOrderTest, RemoteOrderWithNothingUsableIsWarnedOnceAndTheLapStillWraps) {
  // Position 4 is the last of the five levels, so a single step forward ends the lap.
  Store(0, "", 0, 4);
  engine::LogCapture log;
  auto& service = Start("1,,2", 5);
  EXPECT_EQ(UnusableOrderWarnings(log), 1);
  EXPECT_TRUE(log.Contains("1,,2", engine::LogLevel::Warning));

  // After the last level the play position wraps and the lap ends, as with no remote order.
  EXPECT_EQ(progress->LevelsCount(), 5);
  // 4 + 1 = 5 is past the end, and with a count of 5 it reads back as 0.
  progress->SetLevelIndex(progress->LevelIndex() + 1);
  EXPECT_EQ(progress->LevelIndex(), 0);
  EXPECT_EQ(service.GetLevelByIndex(progress->LevelIndex(), true), Level(0));
  EXPECT_EQ(progress->Lap(), 1);
}

// A stored order of another type, missing or with no usable entry in a later lap.
struct UnusableSavedCase {
  const char* name;
  std::function<void(engine::PreferenceStore&)> store;
};

class LevelOrderUnusableSaved : public LevelOrderTest,
                                public testing::WithParamInterface<UnusableSavedCase> {};

TEST_P(LevelOrderUnusableSaved, CountsAsAbsentAndTheRemoteOrderIsUsedAndStoredAgain) {
  // The saved length equals that of the remote order and the lap is 1, which is the state where a
  // usable saved order would be kept. Only an unusable one makes the service turn to the remote
  // order here.
  Store(4, "", 1, 0);
  // Removes the key so that the cases begin with no value at all. Missing leaves it that way, and
  // the other two write something that gives no order.
  prefs->DeleteKey("SavedSequence");
  GetParam().store(*prefs);
  engine::LogCapture log;
  auto& service = Start("4 12 3 2", 15);

  EXPECT_EQ(service.LevelSequencesIndexes(), (Ints{4, 12, 3, 2}));
  EXPECT_EQ(service.GetLevelByIndex(1, false), Level(12));
  EXPECT_EQ(prefs->GetString("SavedSequence"), "4 12 3 2");
  EXPECT_EQ(UnusableOrderWarnings(log), 1);
  EXPECT_TRUE(log.Contains("SavedSequence", engine::LogLevel::Warning));

  // The lap end reshuffles the order again instead of looping over the first levels.
  progress->SetLevelIndex(progress->LevelsCount());
  // The argument is read first and wraps from 4 to 0. The level returned is therefore entry 0 of
  // the order as it stands after the reshuffle, not before it.
  const std::string next = service.GetLevelByIndex(progress->LevelIndex(), true);
  EXPECT_EQ(next, Level(service.LevelSequencesIndexes()[0]));
  EXPECT_EQ(Parsed(prefs->GetString("SavedSequence"), 15), service.LevelSequencesIndexes());
}

INSTANTIATE_TEST_SUITE_P(LevelOrder, LevelOrderUnusableSaved,
                         testing::Values(UnusableSavedCase{"Missing", [](engine::PreferenceStore&) {}},
                                         UnusableSavedCase{"AnInt",
                                                           [](engine::PreferenceStore& p) {
                                                             p.SetInt("SavedSequence", 7);
                                                           }},
                                         UnusableSavedCase{"NothingUsable",
                                                           [](engine::PreferenceStore& p) {
                                                             p.SetString("SavedSequence", "x 99");
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelOrderTest, ContentDeletedPositionReadsModuloTheNewLength) {
  Store(120, kOrder120, 1, 110);
  Start(kOrder100, 200);
  EXPECT_EQ(progress->LevelIndex(), 10);
}

TEST_F(LevelOrderTest, WithoutRemoteOrderPositionsIndexTheLevelList) {
  auto& service = Start("", 10);
  for (int p : {0, 3, 9}) EXPECT_EQ(service.GetLevelByIndex(p, false), Level(p));
  // Position 12 is past the list of 10 and is clamped to the last level. The lookup does not wrap
  // as LevelIndex() does, so a caller that wants wrapping has to pass a position read from there.
  EXPECT_EQ(service.GetLevelByIndex(12, false), Level(9));
}

TEST_F(LevelOrderTest, PositionsMapThroughTheRemoteOrder) {
  auto& service = Start("4 2 9", 10);
  EXPECT_EQ(service.GetLevelByIndex(0, false), Level(4));
  EXPECT_EQ(service.GetLevelByIndex(1, false), Level(2));
  EXPECT_EQ(service.GetLevelByIndex(2, false), Level(9));
}

TEST_F(LevelOrderTest, LapEndWithoutStoredOrderMovesPositionButShufflesNothing) {
  prefs->SetInt("ClassicLapKey", 3);
  auto& service = Start("", 10);
  progress->SetLevelIndex(progress->LevelsCount());  // as the controller does after the last level

  EXPECT_EQ(service.GetLevelByIndex(progress->LevelIndex(), true), Level(0));
  EXPECT_EQ(progress->Lap(), 4);
  EXPECT_EQ(prefs->GetInt("ClassicLevelIndexKey"), 20);
  EXPECT_EQ(progress->LevelIndex(), 0);  // 20 wraps to the first level of a list of 10
  // Without an order in memory there is nothing to shuffle, and the lap end must not create the
  // key either.
  EXPECT_FALSE(prefs->HasKey("SavedSequence"));
  EXPECT_TRUE(service.LevelSequencesIndexes().empty());
}

TEST_F(LevelOrderTest, LapEndReshufflesTheOrderAndStoresIt) {
  // A fixed seed makes the shuffle repeatable, so the check that the order has changed cannot fail
  // by chance.
  engine::Random::Seed(11);
  const std::string remote = RemoteOrder(100, 100);
  auto& service = Start(remote, 100);
  const Ints before = service.LevelSequencesIndexes();

  // The caller asks with the position read back after writing the level count: 0.
  const std::string level = service.GetLevelByIndex(0, true);
  const Ints after = service.LevelSequencesIndexes();

  EXPECT_EQ(level, Level(after[0]));
  EXPECT_EQ(progress->Lap(), 1);
  EXPECT_EQ(progress->LevelIndex(), 20);
  EXPECT_NE(after, before);
  // The first 20 entries and the last one keep their places, so the shuffle works on positions 20
  // to 98 of the 100. The stored position of 20 is thus the first one whose level may differ from
  // the lap before.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 20, after.begin()));
  EXPECT_EQ(after.back(), before.back());
  EXPECT_EQ(prefs->GetString("SavedSequence"), MyTools::ConvertIndexListToString(after));

  // The next start in this lap plays the stored reshuffled order, not the remote one.
  Reopen();
  auto& restarted = Start(remote, 100);
  // Holds because the lap is now 1 and both orders have 100 entries; in lap 0 the remote order
  // would be taken instead.
  EXPECT_EQ(restarted.LevelSequencesIndexes(), after);
}

TEST_F(LevelOrderTest, LapEndWithEmptyOrderInMemoryKeepsTheStoredOrder) {
  // An order string stored at an earlier start, but no remote order at this one.
  Store(3, "4 2 9", 1, 2);
  auto& service = Start("", 10);
  // The lap still goes from 1 to 2, but the order in memory is empty, and writing it out would
  // wipe the saved string.
  EXPECT_EQ(service.GetLevelByIndex(0, true), Level(0));
  EXPECT_EQ(prefs->GetString("SavedSequence"), "4 2 9");
  EXPECT_EQ(progress->Lap(), 2);
}

TEST_F(LevelOrderTest, LapEndOfAShortOrderShufflesOnlyWhatExists) {
  // Five entries are fewer than the 20 that a long order keeps in front, so the bounds of the
  // shuffle have to adapt to the length.
  auto& service = Start("5 6 7 8 9", 10);
  const std::string level = service.GetLevelByIndex(0, true);
  // A copy, because it is sorted below while the last check needs the service's own order as it
  // was played.
  Ints after = service.LevelSequencesIndexes();
  EXPECT_EQ(after.back(), 9);
  EXPECT_EQ(level, Level(after[0]));
  std::sort(after.begin(), after.end());
  // The sorted copy shows that the shuffle neither lost nor doubled a level.
  EXPECT_EQ(after, (Ints{5, 6, 7, 8, 9}));
  EXPECT_EQ(Parsed(prefs->GetString("SavedSequence"), 10), service.LevelSequencesIndexes());
}

TEST_F(LevelOrderTest, LookupBeyondAShortStoredOrderClampsToItsLastEntry) {
  // Mid-lap with a stored order that lost entries to a smaller level list.
  Store(4, "5 6 x 12", 1, 0);
  engine::LogCapture log;
  // The remote order has the saved length of 4 and the lap is 1, so the saved order wins although
  // only two of its entries are usable: x is not a number, and 12 is beyond the 10 levels.
  auto& service = Start("0 1 2 3", 10);
  EXPECT_EQ(service.LevelSequencesIndexes(), (Ints{5, 6}));
  // The count is 4 while the order holds 2 entries, so positions 2 and 3 can still be asked for.
  // Position 3 is clamped to entry 1, which is level 6.
  EXPECT_EQ(progress->LevelsCount(), 4);
  EXPECT_EQ(service.GetLevelByIndex(3, false), Level(6));
  EXPECT_TRUE(log.Contains("CAN NOT PARSE x", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("INDEX IS NOT IN A RANGE - 12", engine::LogLevel::Error));
}

TEST_F(LevelOrderTest, EmptyLevelListIsReportedAndLookupsDoNotCrash) {
  engine::LogCapture log;
  auto& service = Start("", 0);
  EXPECT_TRUE(log.Contains("test level list", engine::LogLevel::Error));
  // There is no last entry to clamp to, and the level count gives nothing to wrap by. The second
  // lookup takes the same state through a lap end.
  EXPECT_EQ(service.GetLevelByIndex(0, false), "");
  EXPECT_EQ(service.GetLevelByIndex(0, true), "");
}

TEST_F(LevelOrderTest, RemoteOrderIsReadAfreshOnEveryUse) {
  VorlinGameConfig::SetCurrent({"1 2"});
  EXPECT_EQ(config.LevelSequenceStringIndices(), "1 2");
  // The same config object must show the new string, so it keeps no copy of the first. Start
  // depends on this, since it sets the order after config has been built.
  VorlinGameConfig::SetCurrent({"3"});
  EXPECT_EQ(config.LevelSequenceStringIndices(), "3");
}

}  // namespace
