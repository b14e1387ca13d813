#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;  // -1: ended by a signal
  std::string errors;
};

// Runs the game through the shell (for `prefix`, e.g. a ulimit) with stderr kept.
Outcome RunGame(const rubout_test::TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const fs::path err = dir / "stderr.txt";
  const std::string cmd =
      prefix + "exec " + RUBOUT_TEST_BINARY + " " + args + " >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, rubout_test::ReadText(err)};
}

// What the command line may name and the game cannot use: each is refused with the file and the
// reason, and the exit code says the run did not do what was asked.
TEST(RuboutRefusals, UnusableFilesAndFoldersExitNonZeroWithTheReason) {
  rubout_test::TempDir dir;
  const fs::path folder = dir / "folder";
  fs::create_directory(folder);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path plain = dir / "plain.txt";
  std::ofstream(plain) << "x";
  const std::string data = " --data-dir '" + (dir / "data").string() + "'";
  struct Case {
    std::string args;
    int code;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"--headless --frames 1 --content-dir /nonexistent/content", 2, "/nonexistent/content: not found"},
      {"--headless --frames 1 --content-dir '" + plain.string() + "'", 2, "is not a directory"},
      {"--headless --frames 1 --sdk-log '" + (folder / "no" / "sdk.jsonl").string() + "'", 2,
       "cannot be opened for appending: No such file or directory"},
      {"--headless --frames 1 --input '" + folder.string() + "'", 2, folder.string() + ": is a directory"},
      {"--headless --frames 1 --input '" + fifo.string() + "'", 2, fifo.string() + ": is a FIFO"},
      {"--headless --frames 1 --input /dev/zero", 2, "/dev/zero: is a device"},
      // The SDK falls back to its defaults, as for any bad configuration, and says why.
      {"--headless --frames 1 --sdk-config '" + folder.string() + "'", 0,
       folder.string() + ": is a directory"},
      {"--headless --frames 1 --sdk-config /dev/zero", 0, "/dev/zero: is a device"},
      {"--headless --frames 1 --screenshot '" + folder.string() + "'", 1,
       folder.string() + ": is a directory"},
      {"--headless --frames 1 --screenshot '" + fifo.string() + "'", 1, fifo.string() + ": is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome out = RunGame(dir, c.args + data);
    EXPECT_EQ(out.code, c.code) << out.errors;
    EXPECT_NE(out.errors.find(c.said), std::string::npos) << out.errors;
    EXPECT_EQ(out.errors.find("Success"), std::string::npos) << out.errors;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A full disk, as a file-size limit makes one: the cut-short picture is reported, not kept.
TEST(RuboutRefusals, AScreenshotThatCannotBeWrittenWholeExitsNonZero) {
  rubout_test::TempDir dir;
  const fs::path png = dir / "shot.png";
  Outcome out = RunGame(dir,
                        "--headless --frames 1 --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                            png.string() + "'",
                        "trap '' XFSZ; ulimit -f 16; ");
  EXPECT_EQ(out.code, 1) << out.errors;
  EXPECT_NE(out.errors.find(png.string() + ": File too large"), std::string::npos) << out.errors;
  EXPECT_FALSE(fs::exists(png));
}

// Starts the game with stdout and stderr on a pipe whose reader is already gone, so every line
// it prints fails, and waits for it.
int RunIntoClosedPipe(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return -2;
  ::close(fds[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The pipe's signal as a shell gives it, whatever the test runner does with it.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> all = {RUBOUT_TEST_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, RUBOUT_TEST_BINARY, &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  if (spawned != 0) return -2;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The log piped into a reader that stopped (`| head -n 3`): the win of level 1 is still stored.
TEST(RuboutRefusals, AClosedOutputPipeNeitherEndsTheGameNorSkipsTheWin) {
  rubout_test::TempDir dir;
  const std::string script = std::string(RUBOUT_TEST_SOURCE_DIR) + "/tests/e2e/scripts/level_01_win.json";
  const std::vector<std::string> run = {"--headless", "--seed",  "1",    "--frames",
                                        "240",        "--input", script, "--data-dir"};
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    int code;  // a requested SDK log that could not be written whole is a failure to report
  };
  const Case cases[] = {
      {"log", {}, 0},
      {"sdk log", {"--sdk-log", "/dev/stdout"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rubout_test::TempDir data;
    std::vector<std::string> args = run;
    args.push_back(data.path().string());
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(RunIntoClosedPipe(args), c.code);
    engine::PreferenceStore prefs = engine::PreferenceStore::Open(data.path());
    EXPECT_EQ(prefs.GetInt("ClassicLevelIndexKey", -1), 1);
    EXPECT_EQ(prefs.GetInt("ClassicLevelShowNumKey", -1), 2);
  }
}

}  // namespace
