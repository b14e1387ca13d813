/*
 * Turns the argument list into a CommandLine, or into an error text that names the offending
 * option. Each argument is split at an inline '=' if it has one, then matched against the two
 * flags, then looked up in a table of options that take a value. The first problem ends the parse,
 * and options read before it stay set in the result, so a caller has to look at the error first,
 * as main does.
 */
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace app {
namespace {

// Succeeds only when the whole text is one number that fits T: "12x", " 12", "+12" and an
// overflowing value all fail. A minus sign is refused for unsigned types, which is how "--seed -1"
// is turned down.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
  return "usage: rubout [options]\n"
         "\n"
         "  --headless            run without a window (offscreen rendering, fixed 1/60 s clock)\n"
         "  --frames N            stop after N frames (N >= 0)\n"
         "  --input FILE          replay a scripted pointer from a JSON file\n"
         "  --screenshot FILE     write the last frame as a PNG when the run ends\n"
         "  --data-dir DIR        keep preferences in DIR (default $XDG_DATA_HOME/rubout)\n"
         "  --sdk-config FILE     configure the simulated advertising SDK from a JSON file\n"
         "  --sdk-log FILE        append every SDK call as a JSON line to FILE\n"
         "  --seed N              seed the random source (N >= 0)\n"
         "  --content-dir DIR     read game content from DIR\n"
         "  --help                show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  CommandLine& o = result.options;

  using Setter = std::function<bool(const std::string&)>;
  // The setters write through `o` straight into the result and return false for a value they
  // refuse. The text options refuse an empty value, so "--input=" is an error and not the same as
  // leaving the option out.
  const std::map<std::string, Setter> valued = {
      {"--frames",
       [&](const std::string& v) {
         std::int64_t n = 0;
         if (!ParseNumber(v, n) || n < 0) return false;
         o.frames = n;
         return true;
       }},
      {"--seed",
       [&](const std::string& v) {
         std::uint64_t n = 0;
         if (!ParseNumber(v, n)) return false;
         o.seed = n;
         return true;
       }},
      {"--input", [&](const std::string& v) { o.inputFile = v; return !v.empty(); }},
      {"--screenshot", [&](const std::string& v) { o.screenshotFile = v; return !v.empty(); }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--sdk-config", [&](const std::string& v) { o.sdkConfigFile = v; return !v.empty(); }},
      {"--sdk-log", [&](const std::string& v) { o.sdkLogFile = v; return !v.empty(); }},
      {"--content-dir", [&](const std::string& v) { o.contentDir = v; return !v.empty(); }},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      // Parsing goes on after a help request, so a bad option later in the line is still reported.
      continue;
    }
    if (arg == "--headless") {
      if (inlineValue) {
        result.error = "--headless takes no value";
        return result;
      }
      o.headless = true;
      continue;
    }
    auto it = valued.find(arg);
    if (it == valued.end()) {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return result;
      }
      // The next argument is taken whatever it looks like, and the increment keeps the loop from
      // reading it again as an option. "--frames -5" therefore fails as a bad value, not as an
      // unknown option.
      value = args[++i];
    }
    if (!it->second(value)) {
      result.error = "bad value '" + value + "' for " + arg;
      return result;
    }
  }
  // An option given twice keeps its last value, since each setter overwrites the one before.
  return result;
}

}  // namespace app
