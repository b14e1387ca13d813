// The game process against its data folder: killed in the middle of storing a win, and started
// twice on one folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using rubout_test::ReadText;

constexpr const char* kIndexKey = "ClassicLevelIndexKey";
constexpr const char* kShowKey = "ClassicLevelShowNumKey";

// The first level's winning stroke, moved from level frames to game frames: a fresh start shows
// the first level at frame 2.
fs::path WriteWinningScript(const fs::path& dir) {
  const fs::path source = fs::path(RUBOUT_TEST_SOURCE_DIR) / "tests/e2e/scripts/level_01_win.json";
  nlohmann::json script = nlohmann::json::parse(ReadText(source), nullptr, true, /*ignore_comments=*/true);
  for (auto& event : script["events"]) event["frame"] = event["frame"].get<int>() + 2;
  const fs::path out = dir / "win.json";
  std::ofstream(out) << script.dump();
  return out;
}

// A win is taken at finger-up, frame 225; a few frames more let it be stored.
constexpr int kFramesPastTheWin = 232;

struct GameRun {
  pid_t pid = -1;
  int status = 0;
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Starts the game with `args` and extra environment entries, its output going to `log`.
GameRun Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const fs::path& log) {
  std::vector<std::string> argStore{RUBOUT_TEST_BINARY};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<std::string> envStore;
  // The given entries replace inherited ones of the same name (the first of a name is the one read).
  auto named = [](const std::string& entry, const std::string& other) {
    return entry.compare(0, entry.find('=') + 1, other, 0, other.find('=') + 1) == 0;
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (std::none_of(env.begin(), env.end(), [&](const std::string& x) { return named(entry, x); })) {
      envStore.push_back(entry);
    }
  }
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (auto& a : argStore) argv.push_back(a.data());
  for (auto& e : envStore) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  GameRun run;
  run.pid = fork();
  if (run.pid == 0) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return run;
}

void Wait(GameRun& run) { ASSERT_EQ(waitpid(run.pid, &run.status, 0), run.pid); }

GameRun RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const fs::path& log) {
  GameRun run = Start(args, env, log);
  Wait(run);
  return run;
}

std::vector<std::string> WinArgs(const fs::path& data, const fs::path& script, const fs::path& sdkLog) {
  return {"--headless",   "--seed",      "1",       "--frames",      std::to_string(kFramesPastTheWin),
          "--data-dir",   data.string(), "--input", script.string(), "--sdk-log",
          sdkLog.string()};
}

// The stored progress, read as the next start would read it, with what reading it logged.
struct Progress {
  int index;
  int shown;
  int lap;
  int problems;  // warnings and errors
};

Progress ReadProgress(const fs::path& data) {
  engine::LogCapture log;
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(data);
  return {prefs.GetInt(kIndexKey, 0), prefs.GetInt(kShowKey, 1), prefs.GetInt("ClassicLapKey", 0),
          log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error)};
}

void WriteStartingProgress(const fs::path& data) {
  fs::create_directories(data);
  std::ofstream(data / "prefs.json")
      << R"({"ClassicLevelIndexKey": {"int": 0}, "ClassicLevelShowNumKey": {"int": 1}, "ClassicLapKey": {"int": 0}})";
}

// A kill at any instant of storing a win, before or after any rename of the preference file, leaves
// the progress from before the win or from after it, whole: never a moved position with the old
// shown number.
TEST(PrefsProcess, AKillAtAnyRenameOfAWinLeavesOldOrNewProgressWhole) {
  rubout_test::TempDir dir;
  const fs::path script = WriteWinningScript(dir.path());
  const std::string preload = std::string("LD_PRELOAD=") + RUBOUT_KILL_AT_RENAME_LIBRARY;
  // The sanitizer runtime wants to be the first library loaded, and the preloaded one comes before it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions = std::string("ASAN_OPTIONS=") +
                                  (asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";

  int kills = 0;
  bool ranThrough = false;
  for (int rename = 1; !ranThrough && rename <= 10; ++rename) {
    for (const char* when : {"before", "after"}) {
      SCOPED_TRACE(std::string("killed ") + when + " rename " + std::to_string(rename));
      const fs::path data = dir / ("data-" + std::to_string(rename) + when);
      WriteStartingProgress(data);
      const fs::path sdkLog = data.string() + ".sdk.jsonl";
      GameRun run =
          RunToEnd(WinArgs(data, script, sdkLog),
                   {preload, asanOptions, "RUBOUT_KILL_AT_RENAME=" + std::to_string(rename) + ":" + when},
                   data.string() + ".log");
      const Progress p = ReadProgress(data);
      EXPECT_EQ(p.problems, 0);
      EXPECT_EQ(p.lap, 0);
      const bool old = p.index == 0 && p.shown == 1;
      const bool won = p.index == 1 && p.shown == 2;
      EXPECT_TRUE(old || won) << "position " << p.index << ", shown number " << p.shown;
      if (run.Killed()) {
        ++kills;
        continue;
      }
      // No rename left to kill at: the whole run went through, and it won.
      EXPECT_TRUE(run.Exited(0)) << ReadText(data.string() + ".log");
      EXPECT_TRUE(won) << "the uninterrupted run did not store the win";
      EXPECT_NE(ReadText(sdkLog).find("\"call\":\"level_completed\""), std::string::npos);
      ranThrough = true;
      break;
    }
  }
  EXPECT_TRUE(ranThrough);
  EXPECT_GE(kills, 2) << "the win was never stored by a rename";
}

// A second game on a folder that a running game holds is refused before it touches anything there,
// with a message naming the folder and exit code 2; the first game stores its win as if alone.
TEST(PrefsProcess, ASecondGameOnOneDataFolderIsRefusedAndTheFirstKeepsItsProgress) {
  rubout_test::TempDir dir;
  const fs::path script = WriteWinningScript(dir.path());
  const fs::path data = dir / "data";
  WriteStartingProgress(data);
  const fs::path sdkLog = dir / "first.sdk.jsonl";
  GameRun first = Start(WinArgs(data, script, sdkLog), {}, dir / "first.log");
  // The first game holds the folder by the time its SDK logs the start.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ReadText(sdkLog).find("\"call\":\"start\"") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  GameRun second =
      RunToEnd({"--headless", "--frames", "300", "--data-dir", data.string()}, {}, dir / "second.log");
  const std::string said = ReadText(dir / "second.log");
  EXPECT_TRUE(second.Exited(2)) << said;
  EXPECT_NE(said.find("'" + data.string() + "'"), std::string::npos) << said;
  EXPECT_NE(said.find("already using"), std::string::npos) << said;

  Wait(first);
  EXPECT_TRUE(first.Exited(0)) << ReadText(dir / "first.log");
  const Progress p = ReadProgress(data);
  EXPECT_EQ(p.index, 1);
  EXPECT_EQ(p.shown, 2);
  EXPECT_EQ(p.problems, 0);

  // Once the first has ended, the folder is free again.
  GameRun third =
      RunToEnd({"--headless", "--frames", "1", "--data-dir", data.string()}, {}, dir / "third.log");
  EXPECT_TRUE(third.Exited(0)) << ReadText(dir / "third.log");
}

}  // namespace
