/*
 * Opens SDL audio and the mixer for one device at a time and hands out mixer channels from a free
 * list. The constructor sets the clock, claims the current-device slot, then opens SDL and the
 * mixer, and clears the silent flag only when both have succeeded. The destructor closes them in
 * reverse order and drops the backend.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough for click sounds

AudioDevice*& CurrentDevice() {
  static AudioDevice* device = nullptr;
  return device;
}

std::uint64_t NextGeneration() {
  // The first value is 1, so a clip whose chunkGeneration is still 0 never matches an opened
  // device and gets its chunk made.
  static std::uint64_t generation = 0;
  return ++generation;
}

}  // namespace

int AudioBackend::AcquireChannel() {
  if (silent) return -1;
  if (freeChannels.empty()) {
    // Doubles the pool when it runs dry, starting at 8. Growing from 8 to 16 pushes 15 down to 8,
    // so channel 8 is handed out next.
    int grown = Mix_AllocateChannels(channelCount > 0 ? channelCount * 2 : 8);
    for (int c = grown - 1; c >= channelCount; --c) freeChannels.push_back(c);
    channelCount = grown;
    if (freeChannels.empty()) return -1;
  }
  int channel = freeChannels.back();
  freeChannels.pop_back();
  return channel;
}

void AudioBackend::ReleaseChannel(int channel) {
  if (silent) return;
  // Halted before it returns to the list, so the next holder does not inherit a sound still
  // playing.
  Mix_HaltChannel(channel);
  freeChannels.push_back(channel);
}

AudioDevice::AudioDevice(AudioDeviceOptions options) : backend_(std::make_shared<AudioBackend>()) {
  if (options.clock) {
    backend_->clock = std::move(options.clock);
  } else {
    auto start = std::chrono::steady_clock::now();
    backend_->clock = [start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
  if (CurrentDevice()) {
    Log::Warning("audio: a device is already open; this one stays silent");
    return;
  }
  // The slot stays taken even if this device turns out silent below.
  CurrentDevice() = this;
  if (options.silent) {
    Log::Info("audio: silent by request");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
    // Copied first, because later SDL calls may overwrite the message.
    std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Log::Warning("audio: no sound device (" + error + "); playing silently");
    return;
  }
  backend_->silent = false;
  backend_->generation = NextGeneration();
  // Passing -1 asks for the current count without changing it.
  backend_->channelCount = Mix_AllocateChannels(-1);
  for (int c = backend_->channelCount - 1; c >= 0; --c) backend_->freeChannels.push_back(c);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: opened the '") + (driver ? driver : "?") + "' driver");
}

AudioDevice::~AudioDevice() {
  if (!backend_->silent) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Channels still around hold the backend weakly and go quiet from here on.
  backend_.reset();
  // A device that found the slot taken must not clear it for the one that holds it.
  if (CurrentDevice() == this) CurrentDevice() = nullptr;
}

bool AudioDevice::IsSilent() const { return backend_->silent; }

AudioChannel AudioDevice::CreateChannel() { return AudioChannel(backend_, backend_->AcquireChannel()); }

AudioDevice* AudioDevice::Current() { return CurrentDevice(); }

}  // namespace engine
