#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// What an open AudioDevice shares with its channels. Channels hold it weakly, so a channel
// that outlives its device simply goes quiet.
struct AudioBackend {
  bool silent = true;
  std::function<double()> clock;
  // Distinct for every real open, so clips rebuild their mixer data for a new device.
  std::uint64_t generation = 0;
  std::vector<int> freeChannels;
  int channelCount = 0;

  // A mixer channel for a new AudioChannel; -1 when silent.
  int AcquireChannel();
  void ReleaseChannel(int channel);
};

}  // namespace engine
