/*
 * Exercises the preference store through its public calls and the files it leaves in a temporary
 * folder: typed values, damaged input, saves cut short at a chosen write step, and the choice of
 * data folder. Most tests put contents into prefs.json or save them there, open a store on the
 * folder, and compare values, captured log lines and the files present. What reached the disk is
 * usually judged by opening another store, since the one that made the change can answer from
 * memory. Log captures start just before the step whose messages are counted, so their position
 * matters.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/param_name.h"
#include "tests/support/read_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::PrefsWriteStep;
using rubout_test::ReadText;

void WriteText(const fs::path& path, const std::string& text) {
  // Binary mode keeps the bytes as given, which the exact comparisons with ReadText rely on. The
  // stream closes on return, so a store opened next sees the whole text.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // rfind with start position 0 can match only at the beginning of the name, so "prefs.json.tmp"
    // finds temp files whatever their suffix but not prefs.json itself.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

int CountCorruptCopies(const fs::path& dir) {
  return static_cast<int>(FilesStartingWith(dir, "prefs.json.corrupt-").size());
}

// UTF-8, quotes, a line break and an embedded NUL.
std::string Mixed() {
  // The length is passed explicitly because construction from a bare pointer would stop at the
  // embedded NUL. sizeof also counts the literal's own closing NUL, hence the minus one.
  static const char kText[] = "gr\xC3\xBC\xC3\x9F \"q\"\n\0end";
  return std::string(kText, sizeof kText - 1);
}

TEST(PreferenceStore, ValuesSurviveReopening) {
  rubout_test::TempDir dir;
  {
    // This scope makes no call to Save: the values must reach the disk when the store is destroyed
    // at the closing brace.
    auto prefs = PreferenceStore::Open(dir.path());
    EXPECT_TRUE(prefs.SetInt("ClassicLapKey", 2));
    EXPECT_TRUE(prefs.SetInt("Low", INT_MIN));
    // 0.1f has no exact binary form and is compared with EXPECT_EQ below, so the file must carry
    // enough digits to give back the identical float.
    EXPECT_TRUE(prefs.SetFloat("Volume", 0.1f));
    EXPECT_TRUE(prefs.SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(prefs.SetString("SavedSequence", "0 1 2"));
    EXPECT_TRUE(prefs.SetString("Text", Mixed()));
    EXPECT_TRUE(prefs.SetInt("Gone", 5));
    EXPECT_TRUE(prefs.DeleteKey("Gone"));
    // The same key was set to 2 above; the later value has to win.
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
  ASSERT_TRUE(prefs.Save());
  // Comparing parsed JSON leaves member order and spacing free. 0.5 is exact in binary, so the
  // float and the parsed double are equal; 0.1f would differ from a parsed 0.1.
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
  // No conversion takes place between types: a stored int 7 is not widened to 7.0, and further
  // down the string "7" is not parsed as a number.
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
  // The int 7 must be gone, not kept beside the new float, so the int getter falls back to its
  // default.
  EXPECT_EQ(prefs.GetInt("I", -1), -1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetFloat("I", 0), 1.25f);
}

TEST(PreferenceStore, ReadingAnotherTypeWarnsOncePerKey) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", R"({"ClassicLevelIndexKey": {"float": 3}, "Sound": {"int": 1}})");
  auto prefs = PreferenceStore::Open(dir.path());
  // Capturing starts after Open, so the one warning counted below comes from the getters and not
  // from loading.
  LogCapture log;
  EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey", 0), 0);
  EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey", 0), 0);
  // This asks for a second wrong type, yet the count stays at one: the warning is limited per key,
  // not per pair of key and type.
  EXPECT_EQ(prefs.GetString("ClassicLevelIndexKey", "d"), "d");
  EXPECT_EQ(prefs.GetInt("Sound", 0), 1);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"ClassicLevelIndexKey\"", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(prefs.GetFloat("ClassicLevelIndexKey", 0), 3.0f);  // the value itself is kept
}

TEST(PreferenceStore, NonFiniteFloatIsRefused) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  prefs.SetFloat("Volume", 0.75f);
  // JSON has no number form for NaN or the infinities, so such a value could not be written back
  // faithfully.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    // A fresh capture in each round makes every bad value log its own error; a shared one would
    // pass on the first message alone.
    LogCapture log;
    EXPECT_FALSE(prefs.SetFloat("Volume", bad));
    EXPECT_TRUE(log.Contains("\"Volume\"", LogLevel::Error));
    // The refused set must leave the earlier 0.75 in place, neither clearing the key nor storing
    // the bad value.
    EXPECT_EQ(prefs.GetFloat("Volume", 0), 0.75f);
  }
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetFloat("Volume", 0), 0.75f);
}

TEST(PreferenceStore, TextThatIsNotUtf8IsRefused) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  LogCapture log;
  // The byte 0xFF occurs nowhere in valid UTF-8.
  EXPECT_FALSE(prefs.SetString("Name", "bad \xFF byte"));
  // 0xC0 0xAF is an overlong form of "/", which UTF-8 forbids. Keys go through the same check as
  // values, even when the value is an int.
  EXPECT_FALSE(prefs.SetInt("bad \xC0\xAF key", 1));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_FALSE(prefs.HasKey("Name"));
  // The store still saves normally afterwards.
  EXPECT_TRUE(prefs.SetInt("Ok", 1));
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("Ok", 0), 1);
}

// The parameter is the full text of prefs.json. One case is well formed except for an invalid
// UTF-8 byte inside a string: that breaks the parse itself, so the whole file is given up rather
// than one key.
class CorruptFile : public testing::TestWithParam<const char*> {};

TEST_P(CorruptFile, IsSetAsideAndDefaultsAreUsed) {
  rubout_test::TempDir dir;
  const std::string contents = GetParam();
  WriteText(dir / "prefs.json", contents);
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  // One error in total, although two reads followed the failed load.
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.Entries().back().text;
  // The closing quote after the path matters: without it the search would also be satisfied by the
  // longer name prefs.json.corrupt-1, which starts with the same text.
  EXPECT_NE(line.find((dir / "prefs.json").string() + "'"), std::string::npos) << line;
  EXPECT_NE(line.find((dir / "prefs.json.corrupt-1").string()), std::string::npos) << line;
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), contents);
  // The bad file is moved, not copied, so its old name is free for the next save.
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));

  EXPECT_TRUE(prefs.SetInt("a", 1));
  EXPECT_TRUE(prefs.Save());
  LogCapture reopenLog;
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("a", 0), 1);
  EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
  // Neither the new save nor the reopening may touch the copy that was set aside.
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), contents);
}

// What does not parse as one JSON object is unusable as a whole.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, CorruptFile,
                         testing::Values("", "not json", "{\"a\": {\"int\": 2", "[1, 2]", "7",
                                         "{\"a\": {\"int\": 1}} trailing", "{\"a\": {\"string\": \"\xFF\"}}"),
                         rubout_test::PrintedParamName());

// One malformed value together with a fragment of the warning it must cause.
struct BadEntry {
  const char* entry;   // the value of key "a"
  const char* reason;  // what the warning says about it
};

class BadEntryInFile : public testing::TestWithParam<BadEntry> {};

// One bad entry costs only its own key: the progress and switches around it are kept.
TEST_P(BadEntryInFile, IsDroppedAloneWithOneWarning) {
  rubout_test::TempDir dir;
  // Good keys stand on both sides of the bad one, so a reader that stopped at the bad entry would
  // lose "Sound" and "SavedSequence" and fail here.
  const std::string contents = std::string(R"({"ClassicLevelIndexKey": {"int": 7}, "a": )") +
                               GetParam().entry +
                               R"(, "Sound": {"int": 0}, "SavedSequence": {"string": "4 2"}})";
  WriteText(dir / "prefs.json", contents);
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey", 0), 7);
  // The default 1 differs from the stored 0, so a lost entry cannot pass for a kept one.
  EXPECT_EQ(prefs.GetInt("Sound", 1), 0);
  EXPECT_EQ(prefs.GetString("SavedSequence"), "4 2");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The count is taken after the reads: asking for the dropped key adds no second warning.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  const std::string& line = log.Entries().back().text;
  EXPECT_NE(line.find("key \"a\""), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find((dir / "prefs.json").string()), std::string::npos) << line;
  EXPECT_EQ(CountCorruptCopies(dir.path()), 0);
  EXPECT_EQ(ReadText(dir / "prefs.json"), contents);  // reading changes nothing on disk
}

// An entry that is not an object with exactly one member gets the general reason; one with a
// single unfit member gets that member's name. The range cases lie outside int (3000000000 is
// above 2147483647, and -2147483649 is one below the minimum) or outside float (1e300 fits a
// double, but float ends near 3.4e38). 3.0 is refused as an int although it is whole.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, BadEntryInFile,
    testing::Values(
        BadEntry{"3", "one typed value"}, BadEntry{"[1]", "one typed value"},
        BadEntry{"{}", "one typed value"}, BadEntry{R"({"int": 1, "float": 2})", "one typed value"},
        BadEntry{R"({"int": 1, "int": 2})", "one typed value"}, BadEntry{R"({"int": "x"})", "\"int\""},
        BadEntry{R"({"int": 3.0})", "\"int\""}, BadEntry{R"({"int": 2.5})", "\"int\""},
        BadEntry{R"({"int": 3000000000})", "\"int\""}, BadEntry{R"({"int": -2147483649})", "\"int\""},
        BadEntry{R"({"int": {"int": 1}})", "\"int\""}, BadEntry{R"({"float": 1e300})", "\"float\""},
        BadEntry{R"({"float": true})", "\"float\""}, BadEntry{R"({"string": 5})", "\"string\""},
        BadEntry{R"({"string": null})", "\"string\""}, BadEntry{R"({"bool": true})", "\"bool\""}),
    [](const auto& info) { return rubout_test::ParamName(info.param.entry, info.index); });

// A key given twice is one bad entry, whichever of its values is good; the reader never picks one.
TEST(PreferenceStore, DuplicateKeyIsOneBadEntry) {
  rubout_test::TempDir dir;
  // The key occurs three times, with 4, 9 and 2, each valid alone. The third occurrence must not
  // bring the key back or add a second warning, and "Sound" between them stays.
  WriteText(dir / "prefs.json",
            R"({"ClassicLevelIndexKey": {"int": 4}, "Sound": {"int": 0}, "ClassicLevelIndexKey": {"int": 9},
                "ClassicLevelIndexKey": {"int": 2}})");
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  EXPECT_FALSE(prefs.HasKey("ClassicLevelIndexKey"));
  EXPECT_EQ(prefs.GetInt("Sound", 1), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("key \"ClassicLevelIndexKey\" appears more than once", LogLevel::Warning));
  EXPECT_EQ(CountCorruptCopies(dir.path()), 0);
}

TEST(PreferenceStore, WarningNamesTheBadKeyAndField) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", R"({"Sound": {"int": 1}, "Music": {"int": "on"}})");
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  // The warning is expected from Open itself, before any getter has run.
  EXPECT_TRUE(log.Contains("key \"Music\" field \"int\"", LogLevel::Warning));
  EXPECT_EQ(prefs.GetInt("Sound", 0), 1);
}

TEST(PreferenceStore, CorruptTwiceKeepsBothCopies) {
  rubout_test::TempDir dir;
  WriteText(dir / "prefs.json", "first garbage");
  // The temporary store is destroyed at once; opening alone is enough to move the bad file to
  // corrupt-1.
  PreferenceStore::Open(dir.path());
  WriteText(dir / "prefs.json", "second garbage");
  LogCapture log;
  PreferenceStore::Open(dir.path());
  // The second copy takes the next free number, since reusing corrupt-1 would destroy the first.
  EXPECT_TRUE(log.Contains("prefs.json.corrupt-2", LogLevel::Error));
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), "first garbage");
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-2"), "second garbage");
}

// A file system object to place where prefs.json belongs, with a fragment of the error it must
// cause.
struct RefusedFile {
  const char* name;
  // Runs while nothing exists at the given path yet, and must leave something there.
  std::function<void(const fs::path& file)> make;
  const char* reason;
};

class RefusedPrefsFile : public testing::TestWithParam<RefusedFile> {};

// A preference file that would block start-up or read without end is refused unread and set aside
// like a corrupt one; the store starts from defaults and saves normally afterwards.
TEST_P(RefusedPrefsFile, IsSetAsideWithoutReadingIt) {
  rubout_test::TempDir dir;
  // With corrupt-1 already taken, the refused object has to move to corrupt-2.
  WriteText(dir / "prefs.json.corrupt-1", "an earlier copy");
  GetParam().make(dir / "prefs.json");
  LogCapture log;
  auto prefs = PreferenceStore::Open(dir.path());
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.Entries().back().text;
  EXPECT_NE(line.find((dir / "prefs.json").string() + "'"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_NE(line.find("prefs.json.corrupt-2"), std::string::npos) << line;
  // symlink_status looks at the link itself. Following it would report the dangling link as
  // missing even though it was moved correctly.
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "prefs.json.corrupt-2")));
  EXPECT_EQ(ReadText(dir / "prefs.json.corrupt-1"), "an earlier copy");
  EXPECT_TRUE(prefs.SetInt("a", 4));
  EXPECT_TRUE(prefs.Save());
  // Checked without following links, so a link left at this name would fail: the save must produce
  // a plain file of its own.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.json")));
  EXPECT_EQ(PreferenceStore::Open(dir.path()).GetInt("a", 0), 4);
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end, so a
// store that simply read them would hang the test instead of failing it.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, RefusedPrefsFile,
    testing::Values(
        RefusedFile{"Directory", [](const fs::path& f) { fs::create_directory(f); }, "directory"},
        RefusedFile{"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "FIFO"},
        RefusedFile{"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "device"},
        RefusedFile{"TooLarge",
                    [](const fs::path& f) {
                      WriteText(f, "{");
                      // Growing the file by resizing fills it with zero bytes and puts it one byte
                      // past the limit without writing that much data.
                      fs::resize_file(f, PreferenceStore::kMaxFileBytes + 1);
                    },
                    "16 MiB"},
        RefusedFile{"DanglingLink", [](const fs::path& f) { fs::create_symlink(f.string() + ".gone", f); },
                    "cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save cut off once the given step is done, and which state a later start must then find.
struct Interruption {
  const char* name;
  PrefsWriteStep step;
  bool truncateTemp;  // the crash also cut the temp file short
  // True from the rename onwards, because the rename is what puts the new contents under the name
  // prefs.json; until then the old file is untouched.
  bool newValueOnDisk;
};

class InterruptedSave : public testing::TestWithParam<Interruption> {};

TEST_P(InterruptedSave, LeavesOldOrNewValueNeverABrokenFile) {
  const Interruption& cut = GetParam();
  rubout_test::TempDir dir;
  {
    // The first save completes without a hook, so a full old state is on disk before the
    // interrupted one begins.
    auto prefs = PreferenceStore::Open(dir.path());
    ASSERT_TRUE(prefs.SetString("SavedSequence", "0 1 2"));
    ASSERT_TRUE(prefs.SetInt("ClassicLapKey", 1));
    ASSERT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 3));
    ASSERT_TRUE(prefs.Save());
    // The hook's return value decides whether the save goes on: false ends it there, as a crash
    // would. It stays set until the store is destroyed, so a save tried on closing would be
    // stopped at the same step and could not slip the new value onto the disk.
    prefs.SetStepHook([&](PrefsWriteStep step) {
      if (step != cut.step) return true;
      if (cut.truncateTemp) {
        auto temps = FilesStartingWith(dir.path(), "prefs.json.tmp");
        EXPECT_EQ(temps.size(), 1u);
        // Nine bytes cannot hold the whole object, so if this temp file ever took the place of
        // prefs.json, reopening would log an error and set a copy aside.
        for (const fs::path& t : temps) fs::resize_file(t, 9);
      }
      return false;
    });
    LogCapture log;
    EXPECT_TRUE(prefs.SetString("SavedSequence", "2 1 0"));
    EXPECT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 4));
    // Save reports failure even in the cases cut after the rename, where the new contents are
    // already in place: false means not all steps finished, not that the old value remains.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(prefs.GetString("SavedSequence"), "2 1 0");  // kept in memory
  }
  LogCapture reopenLog;
  auto reopened = PreferenceStore::Open(dir.path());
  EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0);
  EXPECT_EQ(CountCorruptCopies(dir.path()), 0);
  // Both changes of the save or neither.
  EXPECT_EQ(reopened.GetString("SavedSequence"), cut.newValueOnDisk ? "2 1 0" : "0 1 2");
  EXPECT_EQ(reopened.GetInt("ClassicLevelIndexKey"), cut.newValueOnDisk ? 4 : 3);
  // This key was not part of the second round of changes and must survive whichever state is
  // found.
  EXPECT_EQ(reopened.GetInt("ClassicLapKey"), 1);
  // By now no temp file may remain, including the one that was cut short.
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.tmp").empty());
}

// The first two cases stop at the same step and differ in the temp file, which is cut short in one
// and whole in the other.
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
  const fs::path data = dir / "data";
  const fs::path away = dir / "away";
  auto prefs = PreferenceStore::Open(data);
  ASSERT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 4));
  ASSERT_TRUE(prefs.Save());
  // A plain file where the folder was makes every save fail, whoever runs the test.
  fs::rename(data, away);
  // Permission bits would not stop a root user, but no file can be opened below a path that is
  // itself a plain file.
  WriteText(data, "");
  {
    LogCapture log;
    EXPECT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 5));
    prefs.SaveNewChanges();
    EXPECT_TRUE(log.Contains((data / "prefs.json").string(), LogLevel::Error));
    // Later frames try again only once something new has changed.
    prefs.SaveNewChanges();
    prefs.SaveNewChanges();
    // Three calls gave one error, so the second and third did not try to write: a failed change is
    // not retried on its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The change still counts as unsaved although it is no longer retried; the store keeps these
    // two facts apart.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
  }
  EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey"), 5);
  fs::remove(data);
  fs::rename(away, data);
  // The folder is back as it was moved away, and its file still holds 4, while the open store
  // holds 5.
  EXPECT_EQ(PreferenceStore::Open(data).GetInt("ClassicLevelIndexKey"), 4);

  // Changing a different key is what allows the next attempt, and that save must also carry the 5
  // left over from the failed one.
  EXPECT_TRUE(prefs.SetInt("ClassicLapKey", 1));
  prefs.SaveNewChanges();
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  auto reopened = PreferenceStore::Open(data);
  EXPECT_EQ(reopened.GetInt("ClassicLevelIndexKey"), 5);
  EXPECT_EQ(reopened.GetInt("ClassicLapKey"), 1);
}

// Sets collect in memory; one save writes all of them in one replace of the file.
TEST(PreferenceStore, ChangesReachTheDiskTogetherInOneSave) {
  rubout_test::TempDir dir;
  auto prefs = PreferenceStore::Open(dir.path());
  int renames = 0;
  prefs.SetStepHook([&](PrefsWriteStep step) {
    // The comparison adds 1 for a rename and 0 for other steps. Returning true lets the save
    // continue.
    renames += step == PrefsWriteStep::Rename;
    return true;
  });
  ASSERT_TRUE(prefs.SetInt("ClassicLevelIndexKey", 1));
  ASSERT_TRUE(prefs.SetInt("ClassicLevelShowNumKey", 2));
  ASSERT_TRUE(prefs.SetInt("ClassicLapKey", 0));
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  prefs.SaveNewChanges();
  EXPECT_EQ(renames, 1);
  prefs.SaveNewChanges();
  // With nothing to write, Save still reports success.
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(renames, 1);  // nothing new, nothing written
  auto onDisk = PreferenceStore::Open(dir.path());
  EXPECT_EQ(onDisk.GetInt("ClassicLevelIndexKey"), 1);
  EXPECT_EQ(onDisk.GetInt("ClassicLevelShowNumKey"), 2);
  // The stored value is 0, which a default could imitate, so the test asks whether the key is
  // present.
  EXPECT_TRUE(onDisk.HasKey("ClassicLapKey"));
}

TEST(PreferenceStore, UnsavedChangesAreSavedWhenTheStoreCloses) {
  rubout_test::TempDir dir;
  // Declared outside the block because the hook holds a reference to it and still runs while the
  // stores are being destroyed.
  int renames = 0;
  {
    auto prefs = PreferenceStore::Open(dir.path());
    prefs.SetStepHook([&](PrefsWriteStep step) {
      renames += step == PrefsWriteStep::Rename;
      return true;
    });
    prefs.SetInt("ClassicLevelIndexKey", 6);
    // Both objects are destroyed at the end of the block. If the emptied one saved too, the count
    // could reach 2; if the hook did not move along with the data, it would be 0.
    PreferenceStore moved = std::move(prefs);  // the new owner saves, once
    // Set after the move, so the single save has to contain changes from both sides of it.
    moved.SetInt("ClassicLapKey", 2);
  }
  EXPECT_EQ(renames, 1);
  auto reopened = PreferenceStore::Open(dir.path());
  EXPECT_EQ(reopened.GetInt("ClassicLevelIndexKey"), 6);
  EXPECT_EQ(reopened.GetInt("ClassicLapKey"), 2);
}

// Each writer saves through its own temp file: a save that runs while another is half done neither
// clobbers the other's temp file nor makes it fail.
TEST(PreferenceStore, AWriterMidSaveDoesNotSpoilAnother) {
  rubout_test::TempDir dir;
  auto first = PreferenceStore::Open(dir.path());
  auto second = PreferenceStore::Open(dir.path());
  bool secondSaved = false;
  // Runs a complete save of the second store inside the first one's save, after the first has
  // written its temp file and before it renames it.
  first.SetStepHook([&](PrefsWriteStep step) {
    if (step == PrefsWriteStep::WriteTemp) {
      second.SetInt("b", 2);
      secondSaved = second.Save();
    }
    return true;
  });
  first.SetInt("a", 1);
  LogCapture log;
  EXPECT_TRUE(first.Save());
  EXPECT_TRUE(secondSaved);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The first rename came last, so its contents are the file's.
  auto reopened = PreferenceStore::Open(dir.path());
  EXPECT_EQ(reopened.GetInt("a"), 1);
  // A save replaces the whole file and merges nothing: the first store never knew "b", so its
  // {"a"} takes the place of the second's {"b"}.
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.tmp").empty());
}

TEST(PreferenceStore, DefaultDataDirFollowsXdgThenHome) {
  // For both variables nullptr means unset, which differs from set to an empty string.
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An unset, empty or relative XDG_DATA_HOME leads to the same fallback under HOME; only an
  // absolute path is used.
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
  // Two levels are missing, so Open must create the parent as well.
  const fs::path nested = dir / "a" / "b";
  auto prefs = PreferenceStore::Open(nested);
  // The folder has to exist right after Open, before anything is saved.
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(prefs.SetInt("x", 1));
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

}  // namespace
