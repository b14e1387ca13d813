/*
 * Plays one clip at a time on a mixer channel borrowed from the audio backend. The backend is held
 * weakly and locked on each use, so calls after the device has gone do no mixer work. On a silent
 * backend, or without a mixer channel, playback is only timed against the backend's clock. Moving
 * a channel hands over the mixer channel, so it is given back once.
 */
#include "engine/audio/audio_channel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Non-finite input is caught first, because clamp would let NaN through.
float SaneVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Error("audio: refused a non-finite volume; using 0");
    return 0.0f;
  }
  return std::clamp(volume, 0.0f, 1.0f);
}

// Expects 0 to 1; 0.5 * 128 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

AudioChannel::AudioChannel(std::weak_ptr<AudioBackend> backend, int mixerChannel)
    : backend_(std::move(backend)), mixerChannel_(mixerChannel) {}

AudioChannel::~AudioChannel() { Release(); }

// The source is left with channel -1 and no backend, so its destructor gives nothing back.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : backend_(std::move(other.backend_)),
      mixerChannel_(std::exchange(other.mixerChannel_, -1)),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_),
      playing_(std::exchange(other.playing_, false)),
      startedAt_(other.startedAt_) {
  other.backend_.reset();
}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
  if (this != &other) {
    // Gives back the channel held so far before the new one overwrites it.
    Release();
    backend_ = std::move(other.backend_);
    other.backend_.reset();
    mixerChannel_ = std::exchange(other.mixerChannel_, -1);
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    loop_ = other.loop_;
    playing_ = std::exchange(other.playing_, false);
    startedAt_ = other.startedAt_;
  }
  return *this;
}

void AudioChannel::Release() {
  if (auto backend = backend_.lock(); backend && mixerChannel_ >= 0) backend->ReleaseChannel(mixerChannel_);
  backend_.reset();
  mixerChannel_ = -1;
  playing_ = false;
}

void AudioChannel::Play(const AudioClip& clip, float volume, bool loop) {
  // The copy supplies the length when IsPlaying has to go by the clock.
  clip_ = clip;
  loop_ = loop;
  volume_ = SaneVolume(volume);
  auto backend = backend_.lock();
  playing_ = backend && !clip.IsEmpty();
  if (!backend) return;
  startedAt_ = backend->clock();
  if (backend->silent || mixerChannel_ < 0) return;

  // Halts before looking at the new clip, so playing an empty clip still ends the old sound.
  Mix_HaltChannel(mixerChannel_);
  Mix_Chunk* chunk = playing_ ? clip.ChunkFor(backend->generation) : nullptr;
  if (!chunk) {
    playing_ = false;
    return;
  }
  Mix_Volume(mixerChannel_, MixerVolume(volume_));
  // SDL_mixer counts extra repeats: -1 loops without end, 0 plays once.
  if (Mix_PlayChannel(mixerChannel_, chunk, loop ? -1 : 0) < 0) {
    Log::Error("audio: cannot play clip '" + clip.Path().string() + "': " + Mix_GetError());
    playing_ = false;
  }
}

void AudioChannel::Stop() {
  playing_ = false;
  auto backend = backend_.lock();
  if (backend && !backend->silent && mixerChannel_ >= 0) Mix_HaltChannel(mixerChannel_);
}

bool AudioChannel::IsPlaying() const {
  auto backend = backend_.lock();
  if (!backend || !playing_) return false;
  // Without a sound card, playing lasts as long as the clip would on the real clock.
  if (backend->silent || mixerChannel_ < 0) return loop_ || backend->clock() - startedAt_ < clip_.Length();
  return Mix_Playing(mixerChannel_) != 0;
}

void AudioChannel::SetVolume(float volume) {
  volume_ = SaneVolume(volume);
  auto backend = backend_.lock();
  if (backend && !backend->silent && mixerChannel_ >= 0) Mix_Volume(mixerChannel_, MixerVolume(volume_));
}

}  // namespace engine
