#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

struct AudioBackend;

// A playback handle: one clip at a time on its own mixer channel. Made by AudioDevice;
// a default-made channel, or one whose device has closed, plays nothing and reports not playing.
class AudioChannel {
 public:
  AudioChannel() = default;
  ~AudioChannel();
  AudioChannel(AudioChannel&& other) noexcept;
  AudioChannel& operator=(AudioChannel&& other) noexcept;
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Replaces whatever is playing and starts `clip` from its beginning. Volume is 0..1.
  void Play(const AudioClip& clip, float volume, bool loop);
  void Stop();
  bool IsPlaying() const;
  // True while the device that made this channel is open.
  bool IsAttached() const { return !backend_.expired(); }

  void SetVolume(float volume);
  float Volume() const { return volume_; }
  const AudioClip& Clip() const { return clip_; }
  bool IsLooping() const { return loop_; }

 private:
  friend class AudioDevice;
  AudioChannel(std::weak_ptr<AudioBackend> backend, int mixerChannel);
  void Release();

  std::weak_ptr<AudioBackend> backend_;
  int mixerChannel_ = -1;
  AudioClip clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;  // asked to play and not stopped since
  double startedAt_ = 0;
};

}  // namespace engine
