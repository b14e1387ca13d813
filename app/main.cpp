#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  // A log piped into a reader that stops early (`| head`) must not kill the game before it has
  // stored a win: a write to a closed pipe fails with EPIPE instead, and the log skips that line.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "rubout: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  return app::RunApplication(parsed.options);
}
