#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/settings.h"
#include "engine/sdk/publisher_sdk.h"

namespace app {

// The run's publisher SDK: configured from --sdk-config (else the shipped file named in the
// settings), appending its calls to --sdk-log when given, and started with the build's key. Null
// (with an error line naming the file) when --sdk-log cannot be opened: the run would not make
// the log it was asked for.
std::unique_ptr<engine::PublisherSdk> MakePublisherSdk(const CommandLine& options, const Settings& settings,
                                                       const std::string& contentDir);

}  // namespace app
