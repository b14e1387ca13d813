// The game's window on a real (virtual) X display: it must fit the screen it opens on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(RuboutWindowProcess, TheWindowFitsA1280By1024DisplayInPortrait) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  rubout_test::TempDir dir;
  const std::string log = (dir / "run.log").string();
  // The test environment's offscreen driver would keep the window off the X display.
  const std::string cmd =
      "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' " +
      std::string(RUBOUT_TEST_BINARY) + " --frames 5 --data-dir " + (dir / "data").string() + " >" + log +
      " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string out = rubout_test::ReadText(log);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(out, m, std::regex(R"(window (\d+) x (\d+) in a usable area of (\d+) x (\d+))")))
      << out;
  const int w = std::stoi(m[1]), h = std::stoi(m[2]);
  EXPECT_EQ(std::stoi(m[3]), 1280);
  EXPECT_EQ(std::stoi(m[4]), 1024);
  EXPECT_LE(w, 1280);
  EXPECT_LE(h, 1024);
  // As tall as the screen allows, in the shape of the settings' 540 x 1170.
  EXPECT_EQ(h, 1024);
  EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 1170.0, 1.0 / h);
}

}  // namespace
