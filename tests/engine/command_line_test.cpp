/*
 * Checks app::ParseCommandLine in two ways: a table of argument lists that must either parse or
 * fail with a message holding a given fragment, and one long command line whose parsed values are
 * compared one by one. The parser reports failure through the text in ParseResult::error, so the
 * tests take an empty error as success.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/param_name.h"

namespace {

struct Case {
  std::vector<std::string> args;
  bool ok;
  // Looked for in the error only when `ok` is false, so rows that must parse leave it empty.
  const char* errorFragment;
};

class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, AcceptsOrNamesTheProblem) {
  const Case& c = GetParam();
  app::ParseResult r = app::ParseCommandLine(c.args);
  // Comparing emptiness with `ok` catches both a row wrongly refused and a row wrongly accepted.
  EXPECT_EQ(r.error.empty(), c.ok) << r.error;
  if (!c.ok) {
    EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    testing::Values(Case{{}, true, ""}, Case{{"--headless", "--frames", "300"}, true, ""},
                    Case{{"--frames=5", "--seed=7"}, true, ""}, Case{{"--frames", "-1"}, false, "--frames"},
                    Case{{"--frames", "12x"}, false, "12x"}, Case{{"--frames"}, false, "needs a value"},
                    Case{{"--bogus"}, false, "unknown option '--bogus'"},
                    Case{{"--seed", "abc"}, false, "--seed"}, Case{{"--headless=1"}, false, "no value"},
                    Case{{"--input", ""}, false, "--input"}),
    [](const auto& info) {
      std::string args;
      // Every argument adds a trailing space, so even the row with an empty `--input` value gives
      // text; only the row without arguments leaves this empty.
      for (const std::string& a : info.param.args) args += a + " ";
      return rubout_test::ParamName(args.empty() ? "no arguments" : args, info.index);
    });

TEST(CommandLine, KeepsEveryValue) {
  app::ParseResult r = app::ParseCommandLine({"--headless", "--frames", "3", "--input", "in.json",
                                              "--screenshot", "out.png", "--data-dir", "d", "--sdk-config",
                                              "c.json", "--sdk-log", "l.jsonl", "--seed", "42"});
  // Stops the test on an error, because `frames` and `seed` are dereferenced below without a check
  // of their own.
  ASSERT_TRUE(r.error.empty());
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 3);
  EXPECT_EQ(r.options.inputFile, "in.json");
  EXPECT_EQ(r.options.screenshotFile, "out.png");
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_EQ(r.options.sdkConfigFile, "c.json");
  EXPECT_EQ(r.options.sdkLogFile, "l.jsonl");
  EXPECT_EQ(*r.options.seed, 42u);
}

}  // namespace
