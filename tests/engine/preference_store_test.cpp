#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::PrefsWriteStep;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int CountCorruptCopies(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) ++n;
  }
  return n;
}

// UTF-8, quotes, a line break and an embedded NUL.
std::string Mixed() {
  static const char kText[] = "gr\xC3\xBC\xC3\x9F \"q\"\n\0end";
  return std::string(kText, sizeof kText - 1);
}

TEST(PreferenceStore, ValuesSurviveReopening) {
  rubout_test::TempDir dir;
  {
    auto prefs = PreferenceStore::Open(dir.path());
    EXPECT_TRUE(prefs.SetInt("ClassicLapKey", 2));
    EXPECT_TRUE(prefs.SetInt("Low", INT_MIN));
    EXPECT_TRUE(prefs.SetFloat("Volume", 0.1f));
    EXPECT_TRUE(prefs.SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(prefs.SetString("SavedSequence", "0 1 2"));
    EXPECT_TRUE(prefs.SetString("Text", Mixed()));
    EXPECT_TRUE(prefs.SetInt("Gone", 5));
    EXPECT_TRUE(prefs.DeleteKey("Gone"));
    EXPECT_TRUE(prefs.SetInt("ClassicLapKey", 3));
  }
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_EQ(prefs.GetInt("ClassicLapKey", 0), 3);
  EXPECT_EQ(prefs.GetInt("Low", 0), INT_MIN);
  EXPECT_EQ(prefs.GetFloat("Volume", 0), 0.1f);
  EXPECT_EQ(prefs.GetFloat("Tiny", 0), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(prefs.GetString("SavedSequence", ""), "0 1 2");
  EXPECT_EQ(prefs.GetString("Text", ""), Mixed());
  EXPECT_FALSE(prefs.HasKey("Gone"));
  EXPECT_EQ(prefs.GetInt("Gone", 42), 42);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(PreferenceStore, FileHoldsTypedValues) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  prefs.SetInt("ClassicLapKey", 2);
  prefs.SetString("SavedSequence", "0 1 2");
  prefs.SetFloat("Volume", 0.5f);
  auto onDisk = nlohmann::json::parse(ReadText(dir / "prefs.json"));
  EXPECT_EQ(onDisk,
            nlohmann::json::parse(R"({"ClassicLapKey": {"int": 2}, "SavedSequence": {"string": "0 1 2"},
                                              "Volume": {"float": 0.5}})"));
}

TEST(PreferenceStore, ValueOfAnotherTypeReadsAsDefault) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", R"({"I": {"int": 7}, "F": {"float": 2.5}, "S": {"string": "7"}})");
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_EQ(prefs.GetInt("I", -1), 7);
  EXPECT_EQ(prefs.GetFloat("I", -1.5f), -1.5f);
  EXPECT_EQ(prefs.GetString("I", "d"), "d");
  EXPECT_EQ(prefs.GetInt("F", -1), -1);
  EXPECT_EQ(prefs.GetFloat("F", -1.5f), 2.5f);
  EXPECT_EQ(prefs.GetInt("S", -1), -1);
  EXPECT_EQ(prefs.GetFloat("S", -1.5f), -1.5f);
  EXPECT_EQ(prefs.GetString("S", "d"), "7");
  EXPECT_TRUE(prefs.HasKey("S"));
  // Setting under a new type replaces the old one.
  prefs.SetFloat("I", 1.25f);
  EXPECT_EQ(prefs.GetInt("I", -1), -1);
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetFloat("I", 0), 1.25f);
}

TEST(PreferenceStore, NonFiniteFloatIsRefused) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  prefs.SetFloat("Volume", 0.75f);
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    LogCapture log;
    EXPECT_FALSE(prefs.SetFloat("Volume", bad));
    EXPECT_TRUE(log.Contains("\"Volume\"", LogLevel::Error));
    EXPECT_EQ(prefs.GetFloat("Volume", 0), 0.75f);
  }
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetFloat("Volume", 0), 0.75f);
}

TEST(PreferenceStore, TextThatIsNotUtf8IsRefused) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  LogCapture log;
  EXPECT_FALSE(prefs.SetString("Name", "bad \xFF byte"));
  EXPECT_FALSE(prefs.SetInt("bad \xC0\xAF key", 1));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_FALSE(prefs.HasKey("Name"));
  // The store still saves normally afterwards.
  EXPECT_TRUE(prefs.SetInt("Ok", 1));
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("Ok", 0), 1);
}

class CorruptFile : public testing::TestWithParam<const char*> {};

TEST_P(CorruptFile, IsSetAsideAndDefaultsAreUsed) {
  rubout_test::TempDir dir;
  const std::string contents = GetParam();
  WriteText(dir / "prefs.json", contents);
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.Entries().back().text;
  EXPECT_NE(line.find((dir / "prefs.json").string() + "'"), std::string::npos) << line;
  EXPECT_NE(line.find((dir / "prefs.json.corrupt-1").string()), std::string::npos) << line;
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), contents);
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));

  EXPECT_TRUE(prefs.SetInt("a", 1));
  LogCapture reopenLog;
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("a", 0), 1);
  EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), contents);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, CorruptFile,
                         testing::Values("", "not json", "{\"a\": {\"int\": 2", "[1, 2]", "{\"a\": 3}",
                                         "{\"a\": {\"int\": \"x\"}}", "{\"a\": {\"int\": 1, \"float\": 2}}",
                                         "{\"a\": {}}", "{\"a\": {\"int\": 3000000000}}",
                                         "{\"a\": {\"int\": -2147483649}}", "{\"a\": {\"int\": 2.5}}",
                                         "{\"a\": {\"float\": 1e300}}", "{\"a\": {\"float\": true}}",
                                         "{\"a\": {\"string\": 5}}", "{\"a\": {\"bool\": true}}",
                                         "{\"a\": {\"int\": 1}} trailing"));

TEST(PreferenceStore, ErrorNamesTheBadKeyAndField) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", R"({"Sound": {"int": 1}, "Music": {"int": "on"}})");
  LogCapture log;
  PreferenceStore::Open(dir.path());
  EXPECT_TRUE(log.Contains("key \"Music\" field \"int\"", LogLevel::Error));
}

TEST(PreferenceStore, CorruptTwiceKeepsBothCopies) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", "first garbage");
  PreferenceStore::Open(dir.path());
  WriteText(dir / "prefs.json", "second garbage");
  LogCapture log;
  PreferenceStore::Open(dir.path());
  EXPECT_TRUE(log.Contains("prefs.json.corrupt-2", LogLevel::Error));
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), "first garbage");
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-2"), "second garbage");
}

TEST(PreferenceStore, UnreadableFileIsSetAside) {
  rubout_test::TempDir dir;
  fs::create_directory(dir / "prefs.json");  // read() fails with EISDIR
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_TRUE(log.Contains("prefs.json.corrupt-1", LogLevel::Error));
  EXPECT_TRUE(fs::is_directory(dir / "prefs.json.corrupt-1"));
  EXPECT_TRUE(prefs.SetInt("a", 4));
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("a", 0), 4);
}

struct Interruption {
  const char* name;
  PrefsWriteStep step;
  bool truncateTemp;  // the crash also cut the temp file short
  bool newValueOnDisk;
};

class InterruptedSave : public testing::TestWithParam<Interruption> {};

TEST_P(InterruptedSave, LeavesOldOrNewValueNeverABrokenFile) {
  const Interruption& cut = GetParam();
  rubout_test::TempDir dir;
  {
    auto prefs = PreferenceStore::Open(dir.path());
    ASSERT_TRUE(prefs.SetString("SavedSequence", "0 1 2"));
    ASSERT_TRUE(prefs.SetInt("ClassicLapKey", 1));
    prefs.SetStepHook([&](PrefsWriteStep step) {
      if (step != cut.step) return true;
      if (cut.truncateTemp) fs::resize_file(dir / "prefs.json.tmp", 9);
      return false;
    });
    LogCapture log;
    EXPECT_FALSE(prefs.SetString("SavedSequence", "2 1 0"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetString("SavedSequence"), "2 1 0");  // kept in memory
  }
  LogCapture reopenLog;
  auto reopened = PreferenceStore::Open(dir.path());
  EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
  EXPECT_EQ(CountCorruptCopies(dir.path()), 0);
  EXPECT_EQ(reopened.GetString("SavedSequence"), cut.newValueOnDisk ? "2 1 0" : "0 1 2");
  EXPECT_EQ(reopened.GetInt("ClassicLapKey"), 1);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, InterruptedSave,
                         testing::Values(Interruption{"MidWrite", PrefsWriteStep::WriteTemp, true, false},
                                         Interruption{"AfterWrite", PrefsWriteStep::WriteTemp, false, false},
                                         Interruption{"AfterFsync", PrefsWriteStep::SyncTemp, false, false},
                                         Interruption{"AfterRename", PrefsWriteStep::Rename, false, true},
                                         Interruption{"AfterFolderFsync", PrefsWriteStep::SyncDir, false,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStore, FailedSaveKeepsValueAndFileAndRecovers) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  ASSERT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 4));
  // A folder where the temp file goes makes the real open() fail.
  fs::create_directory(dir / "prefs.json.tmp");
  {
    LogCapture log;
    EXPECT_FALSE(prefs.SetInt("ClassicLevelIndexKey", 5));
    EXPECT_TRUE(log.Contains((dir / "prefs.json").string(), LogLevel::Error));
  }
  EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey"), 5);
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("ClassicLevelIndexKey"), 4);

  fs::remove(dir / "prefs.json.tmp");
  EXPECT_TRUE(prefs.SetInt("ClassicLapKey", 1));
  auto reopened = PreferenceStore::Open(dir.path());
  EXPECT_EQ(reopened.GetInt("ClassicLevelIndexKey"), 5);
  EXPECT_EQ(reopened.GetInt("ClassicLapKey"), 1);
}

TEST(PreferenceStore, DefaultDataDirFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/rubout"},
      {nullptr, "/home/p", "/home/p/.local/share/rubout"},
      {"", "/home/p", "/home/p/.local/share/rubout"},
      {"relative/dir", "/home/p", "/home/p/.local/share/rubout"},
  };
  rubout_test::ScopedEnv xdg("XDG_DATA_HOME");
  rubout_test::ScopedEnv home("HOME");
  for (const Case& c : cases) {
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(PreferenceStore::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PreferenceStore, OpenCreatesMissingFolder) {
  rubout_test::TempDir dir;
  const fs::path nested = dir / "a" / "b";
  auto prefs = PreferenceStore::Open(nested);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(prefs.SetInt("x", 1));
  EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

}  // namespace
