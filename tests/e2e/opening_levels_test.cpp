#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The whole game through the real binary: composition, frame loop, level loading, the Next button
// and the stored progress, across a lap end and an application restart.
class OpeningLevels : public testing::Test {
 protected:
  int Run(const std::string& args) {
    std::string cmd = std::string(RUBOUT_TEST_BINARY) + " --headless --seed 1 --data-dir " + data.path().string() +
                      " --sdk-log " + (dir / "sdk.jsonl").string() + " " + args + " >" +
                      (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Prefs() {
    std::string text = Read(data / "prefs.json");
    std::string flat;
    for (char c : text)
      if (c != ' ' && c != '\n') flat += c;
    return flat;
  }

  rubout_test::TempDir dir{"e2e"};
  rubout_test::TempDir data{"e2e-data"};
};

TEST_F(OpeningLevels, NextButtonWalksTheOrderIntoTheLapAndARestartResumes) {
  // The Next button sits at the bottom centre; a level without winnables is won at its first check.
  std::ofstream(dir / "taps.json") << R"({"events":[
    {"frame":100,"type":"down","x":540,"y":322},{"frame":102,"type":"up","x":540,"y":322},
    {"frame":500,"type":"down","x":540,"y":322},{"frame":502,"type":"up","x":540,"y":322}]})";
  ASSERT_EQ(Run("--frames 700 --input " + (dir / "taps.json").string()), 0) << Read(dir / "out.txt");
  std::string log = Read(dir / "sdk.jsonl");
  for (const char* line : {R"("call":"level_completed","args":[1,0])", R"("call":"level_completed","args":[2,0])",
                           R"("call":"level_completed","args":[3,0])"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  // Two levels: the second win ends the lap; play resumes at position 20 (0 of 2) and the third win
  // moves on to position 1.
  EXPECT_NE(Prefs().find(R"("ClassicLapKey":{"int":1})"), std::string::npos) << Prefs();
  EXPECT_NE(Prefs().find(R"("ClassicLevelShowNumKey":{"int":4})"), std::string::npos) << Prefs();
  EXPECT_NE(Prefs().find(R"("ClassicLevelIndexKey":{"int":1})"), std::string::npos) << Prefs();

  std::filesystem::remove(dir / "sdk.jsonl");
  ASSERT_EQ(Run("--frames 20"), 0) << Read(dir / "out.txt");
  // The restarted application starts where the player left off: shown level 4.
  EXPECT_NE(Read(dir / "sdk.jsonl").find(R"("call":"level_started","args":[4])"), std::string::npos)
      << Read(dir / "sdk.jsonl");
  EXPECT_EQ(Read(dir / "out.txt").find("[error]"), std::string::npos) << Read(dir / "out.txt");
}

}  // namespace
