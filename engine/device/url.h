#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opening web addresses in the system browser.
class Url {
 public:
  // True for an http or https address with a host and no spaces or control characters.
  static bool IsOpenable(std::string_view url);
  // Opens an http or https address; anything else is refused with an error line. Headless runs
  // record the address instead of launching a browser. False when refused or the launch failed.
  static bool Open(std::string_view url);

  // Off (the default) records instead of launching; the window run turns it on.
  static void SetLaunchEnabled(bool enabled);
  static bool LaunchEnabled();
  static const std::vector<std::string>& Recorded();
  static void ClearRecorded();
};

}  // namespace engine
