#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line. Empty optionals take the defaults of
// content/settings.json.
struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::string inputFile;
  std::string screenshotFile;
  std::string dataDir;
  std::string sdkConfigFile;
  std::string sdkLogFile;
  std::optional<std::uint64_t> seed;
  std::string contentDir;
};

struct ParseResult {
  CommandLine options;
  // Empty when the command line was understood.
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
