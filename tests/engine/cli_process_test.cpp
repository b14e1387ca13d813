/*
 * Runs the built program as a child process and checks what a caller sees of it: the exit code and
 * the screenshot file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

int RunRubout(const std::string& args) {
  // The shell splits args as written, so paths in it must not contain spaces.
  std::string cmd = std::string(RUBOUT_TEST_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code; -1 stands for a process that did not exit
  // normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RuboutProcess, ExitCodes) {
  struct Case {
    const char* args;
    int code;
  };
  const Case cases[] = {
      {"--help", 0},
      {"--headless --frames 2", 0},
      {"--no-such-flag", 2},
      {"--frames nine", 2},
      {"--headless --frames", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunRubout(c.args), c.code) << c.args;
  }
}

TEST(RuboutProcess, HeadlessScreenshotIsALogicalScreenPng) {
  rubout_test::TempDir dir;
  std::string png = (dir / "out.png").string();
  ASSERT_EQ(RunRubout("--headless --frames 3 --screenshot " + png), 0);
  std::ifstream in(png, std::ios::binary);
  // 24 bytes cover a PNG's 8-byte signature, the first chunk's length and type, then the width at
  // 16 and the height at 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in) << "no PNG written";
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  EXPECT_EQ(header[3], 'G');
  // PNG stores the high byte first: 1080 is 0, 0, 4, 56, as 4 * 256 + 56.
  auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), 1080);
  EXPECT_EQ(be32(20), 2340);
}

TEST(RuboutProcess, MalformedInputScriptIsAnError) {
  rubout_test::TempDir dir;
  std::string script = (dir / "in.json").string();
  // This is valid JSON, so the refusal has to come from reading the events.
  std::ofstream(script) << R"({"events":[{"frame":0,"type":"hover","x":1,"y":2}]})";
  EXPECT_EQ(RunRubout("--headless --frames 1 --input " + script), 2);
}

}  // namespace
