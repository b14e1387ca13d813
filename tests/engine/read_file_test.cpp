/*
 * Checks that a bounded file reader refuses a missing path, a directory, a FIFO, a device and an
 * oversized file, and that the loaders built on top report the same reason. One table lists the
 * file kinds, and a helper turns a row into a real file inside a temporary directory. The last
 * test crosses that table with a list of loaders, each wrapped as a function from path to error
 * text, so one pair of checks serves them all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/assets/json_file.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/input/input_script.h"
#include "engine/sdk/sdk_config.h"
#include "engine/ui/font.h"
#include "game/flow/level_sequence.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Files that never end or never open: each is refused by its kind, at once, with the reason.
struct Hostile {
  // Serves as the file name and also selects the branch in Make, so a new row needs a branch
  // there. Without one nothing is created, which is how "missing" works.
  const char* name;
  const char* reason;
};
const Hostile kHostile[] = {
    {"missing", "file not found"}, {"folder", "is a directory"}, {"fifo", "is a FIFO"},
    {"zero", "is a device"},       {"huge", "is larger than"},
};

// Makes each hostile file in `dir` (a FIFO with no writer, a link to /dev/zero, a file past the
// limit by one byte) and returns its path.
fs::path Make(const rubout_test::TempDir& dir, const std::string& name, std::uintmax_t limit) {
  fs::path p = dir / name;
  if (name == "folder") fs::create_directory(p);
  if (name == "fifo") {
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
    // it before looking at its kind would hang the test.
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
  }
  if (name == "zero") fs::create_symlink("/dev/zero", p);
  if (name == "huge") {
    std::ofstream out(p, std::ios::binary);
    // With a limit of 64 this writes 65 spaces, the smallest size that must be refused.
    out << std::string(static_cast<size_t>(limit) + 1, ' ');
  }
  return p;
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileUnderTheLimit) {
  rubout_test::TempDir dir;
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const fs::path p = Make(dir, h.name, 64);
    std::string reason;
    EXPECT_FALSE(engine::ReadRegularFile(p, 64, reason).has_value());
    EXPECT_NE(reason.find(h.reason), std::string::npos) << reason;
  }
}

TEST(ReadRegularFile, ReadsARegularFileAtTheLimitWhole) {
  rubout_test::TempDir dir;
  // The explicit length 13 keeps the NUL byte and the "tail" after it, which a plain C string
  // would cut off. With 51 more characters the text is 64 bytes, exactly the limit passed below,
  // so the limit is inclusive.
  const std::string text = std::string("{\"a\": 1}\0tail", 13) + std::string(51, 'x');
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read.
  std::ofstream(dir / "ok.json", std::ios::binary) << text;
  std::string reason;
  std::optional<std::string> read = engine::ReadRegularFile(dir / "ok.json", text.size(), reason);
  ASSERT_TRUE(read.has_value()) << reason;
  EXPECT_EQ(*read, text);
}

// Every reader of the game's files: the error it reports names the file and the reason.
struct Reader {
  const char* name;
  std::uintmax_t limit;
  std::function<std::string(const fs::path&)> read;  // the error reported
};

// Turns logged messages into a returned string, for loaders that hand back no error text
// themselves. The entries are read while the capture is still alive.
std::string Logged(const std::function<void()>& run) {
  engine::LogCapture log;
  run();
  std::string out;
  for (const engine::LogEntry& e : log.Entries()) out += e.text + "\n";
  return out;
}

TEST(ReadRegularFile, EveryReaderRefusesHostileFilesNamingFileAndReason) {
  const std::vector<Reader> readers = {
      {"content", engine::kContentFileLimit,
       [](const fs::path& p) {
         std::vector<std::string> errors;
         EXPECT_EQ(engine::JsonFile::Read(p, p.string(), errors), nullptr);
         // An empty list becomes an empty string, which then fails the search for the path in the
         // main loop.
         return errors.empty() ? "" : errors.front();
       }},
      {"level list", engine::kContentFileLimit,
       [](const fs::path& p) { return Logged([&] { EXPECT_FALSE(LevelSequence::Load(p).has_value()); }); }},
      {"sdk config", engine::kSdkConfigLimit,
       [](const fs::path& p) {
         engine::SdkConfigResult r = engine::LoadSdkConfig(p.string());
         EXPECT_TRUE(r.config == engine::SdkConfig::Defaults());
         return r.error;
       }},
      {"input script", engine::kInputScriptLimit,
       [](const fs::path& p) {
         std::string error;
         EXPECT_FALSE(engine::InputScript::Load(p, &error).has_value());
         return error;
       }},
      {"font", engine::kMediaFileLimit,
       [](const fs::path& p) { return Logged([&] { EXPECT_EQ(engine::Font::Load(p, 20), nullptr); }); }},
      {"settings", engine::kContentFileLimit,
       [](const fs::path& p) {
         app::SettingsResult r = app::LoadSettings(p.string());
         EXPECT_EQ(r.settings.headlessFrames, app::Settings{}.headlessFrames);
         return r.error;
       }},
  };
  for (const Reader& reader : readers) {
    for (const Hostile& h : kHostile) {
      // A file past a 128 MiB limit is not worth writing for one more case.
      if (std::string(h.name) == "huge" && reader.limit > engine::kContentFileLimit) continue;
      SCOPED_TRACE(std::string(reader.name) + ", " + h.name);
      // Each pair gets a new directory, because making a FIFO, or a link, fails when an earlier
      // reader's file already has that name.
      rubout_test::TempDir dir;
      const fs::path p = Make(dir, h.name, reader.limit);
      const std::string error = reader.read(p);
      EXPECT_NE(error.find(p.string()), std::string::npos) << error;
      EXPECT_NE(error.find(h.reason), std::string::npos) << error;
    }
  }
}

}  // namespace
