/*
 * Checks that LevelSequence reads its level list from JSON, reports bad input in the log, and
 * finds a level by index. The good text is written to a real file and goes through Load, while the
 * malformed texts go straight to Parse with a path that serves only as the name in the error.
 * Where a log line matters, a LogCapture is created before the call so that it sees what the call
 * writes. The lookup test fills listOfLevels by hand and reads no JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "game/flow/level_sequence.h"
#include "tests/support/temp_dir.h"

namespace {

// Two ids of 32 hex digits, one in lower case and one in upper case, so the load test also shows
// that the letter case is kept as written.
const std::string kA = "0123456789abcdef0123456789abcdef";
const std::string kB = "FEDCBA9876543210FEDCBA9876543210";

TEST(LevelSequenceTest, LoadsTheLevelListFromAFile) {
  rubout_test::TempDir dir;
  const auto file = dir / "level_sequence.json";
  // The stream is a temporary, so the file is flushed and closed before Load opens it. The text
  // starts with a comment line, which strict JSON does not allow but the loader has to accept. kA
  // appears twice because a repeated level must stay in the list.
  std::ofstream(file) << "// designed order\n{\"type\": \"LevelSequence\", \"levels\": [\"" << kA << "\", \""
                      << kB << "\", \"" << kA << "\"]}";
  auto sequence = LevelSequence::Load(file);
  ASSERT_TRUE(sequence);
  EXPECT_EQ(sequence->listOfLevels, (std::vector<std::string>{kA, kB, kA}));
  EXPECT_EQ(sequence->LevelsCount(), 3);
  EXPECT_EQ(sequence->source, file.string());
}

struct BadListCase {
  const char* name;
  std::string json;
  std::string fragment;  // what the error must say besides the file name
};

class LevelSequenceBadInput : public testing::TestWithParam<BadListCase> {};

TEST_P(LevelSequenceBadInput, IsALoadErrorNamingFileAndField) {
  engine::LogCapture log;
  EXPECT_FALSE(LevelSequence::Parse(GetParam().json, "content/levels/level_sequence.json"));
  // Exactly one error is asserted first, because the failure message further down reads entry 0 of
  // the log.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("content/levels/level_sequence.json: ", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains(GetParam().fragment, engine::LogLevel::Error)) << log.Entries()[0].text;
}

// NotAGuid puts a good id in front of the bad one, so the error has to name index 1 and not just
// the first entry.
INSTANTIATE_TEST_SUITE_P(
    LevelSequence, LevelSequenceBadInput,
    testing::Values(
        BadListCase{"EmptyList", R"({"type":"LevelSequence","levels":[]})",
                    "levels: the level list is empty"},
        BadListCase{"NoLevels", R"({"type":"LevelSequence"})", "LevelSequence.levels"},
        BadListCase{"LevelsNotArray", R"({"type":"LevelSequence","levels":"abc"})", "LevelSequence.levels"},
        BadListCase{"WrongType", R"({"type":"Level","levels":[")" + kA + R"("]})", "LevelSequence.type"},
        BadListCase{"NotAGuid", R"({"type":"LevelSequence","levels":[")" + kA + R"(", "lvl"]})",
                    "LevelSequence.levels[1]"},
        BadListCase{"NumberEntry", R"({"type":"LevelSequence","levels":[3]})", "LevelSequence.levels[0]"},
        BadListCase{"UnknownField", R"({"type":"LevelSequence","levels":[")" + kA + R"("],"x":1})",
                    "LevelSequence.x: unknown field"},
        BadListCase{"DuplicateKey",
                    R"({"type":"LevelSequence","levels":[")" + kA + R"("],"levels":[")" + kB + R"("]})",
                    "duplicate key \"levels\""},
        BadListCase{"NotJson", "{\"type\": ", "not valid JSON"},
        BadListCase{"NotAnObject", "[1, 2]", "JSON object"}),
    [](const auto& info) { return info.param.name; });

TEST(LevelSequenceTest, MissingFileIsAnErrorNamingIt) {
  rubout_test::TempDir dir;
  engine::LogCapture log;
  EXPECT_FALSE(LevelSequence::Load(dir / "absent.json"));
  EXPECT_TRUE(log.Contains((dir / "absent.json").string(), engine::LogLevel::Error));
}

TEST(LevelSequenceTest, LookupClampsToTheList) {
  LevelSequence sequence;
  // The list runs from level0 to level49, so -5 is pulled up to index 0 and 1000 down to index 49.
  // An empty list has no nearest entry and gives an empty string.
  for (int i = 0; i < 50; ++i) sequence.listOfLevels.push_back("level" + std::to_string(i));
  EXPECT_EQ(sequence.GetLevelByIndex(-5), "level0");
  EXPECT_EQ(sequence.GetLevelByIndex(17), "level17");
  EXPECT_EQ(sequence.GetLevelByIndex(1000), "level49");
  EXPECT_EQ(LevelSequence{}.GetLevelByIndex(0), "");
}

}  // namespace
