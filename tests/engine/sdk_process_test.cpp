/*
 * Runs the built game binary headless through the shell and inspects what it leaves behind: exit
 * status, call log and stderr. The config passed in is deliberately invalid, so one run shows both
 * that the SDK still starts and that the mistake is reported.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Expects one JSON value per line. A malformed line throws and fails the test, while a file that
// cannot be opened gives an empty list, which the caller checks for.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(SdkProcess, AHeadlessRunStartsTheSdkAndLogsToTheGivenFile) {
  rubout_test::TempDir dir;
  const auto log = dir / "sdk.jsonl";
  const auto err = dir / "stderr.txt";
  const auto config = dir / "broken.json";
  std::ofstream(config) << R"({"rating_prompt": "sometimes"})";
  // Single quotes keep paths with spaces as one argument.
  const std::string cmd = std::string(RUBOUT_TEST_BINARY) + " --headless --frames 2 --sdk-config '" +
                          config.string() + "' --sdk-log '" + log.string() + "' >/dev/null 2>'" +
                          err.string() + "'";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, so the exit code is only meaningful once WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::vector<nlohmann::json> calls = ReadJsonLines(log);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0]["call"], "start");
  EXPECT_EQ(calls[0]["frame"], 0);

  std::ifstream in(err);
  // The extra parentheses around the first argument stop this from being parsed as a function
  // declaration.
  const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(errors.find(config.string()), std::string::npos) << errors;
  EXPECT_NE(errors.find("rating_prompt"), std::string::npos) << errors;
  EXPECT_EQ(errors.find(RUBOUT_SDK_APP_KEY), std::string::npos) << "the key is never printed";
}

}  // namespace
