#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int RunRubout(const std::string& args) {
  std::string cmd = std::string(RUBOUT_TEST_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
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

}  // namespace
