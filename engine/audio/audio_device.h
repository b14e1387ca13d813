#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio_channel.h"

namespace engine {

struct AudioBackend;

struct AudioDeviceOptions {
  // Do not touch the sound card at all (repeatable headless runs).
  bool silent = false;
  // Seconds on the real clock; tells silent channels when a clip has ended. Defaults to a
  // monotonic clock; the runtime hands in its own real time so headless runs repeat exactly.
  std::function<double()> clock;
};

// The sound output: SDL audio and the mixer, opened once for the device's lifetime.
// When no device can be opened it goes silent with one warning, and everything built on it
// keeps working without sound: channels report playing for as long as their clip lasts.
// One device lives at a time; the game's runtime owns it.
class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceOptions options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsSilent() const;

  // A channel plays one clip at a time, like a speaker of its own.
  AudioChannel CreateChannel();

  // The device that is open now, or null.
  static AudioDevice* Current();

 private:
  std::shared_ptr<AudioBackend> backend_;
};

}  // namespace engine
