#pragma once

#include "app/command_line.h"

namespace app {

// Runs the game as the command line asks; returns the process exit code.
int RunApplication(const CommandLine& options);

}  // namespace app
