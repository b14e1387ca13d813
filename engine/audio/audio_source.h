#pragma once

#include <string>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// A speaker on a game object: plays one clip at a time through the open AudioDevice.
// Without a device it plays nothing; with a silent device it reports playing for the clip's length.
class AudioSource : public Component {
 public:
  std::string TypeName() const override { return "AudioSource"; }

  const AudioClip& clip() const { return clip_; }
  // Takes effect at the next Play; a sound already playing goes on.
  void SetClip(AudioClip clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  // 0..1; applies at once to a sound that is playing.
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  // Play the clip whenever the source becomes enabled on an active object.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

  // Replaces whatever this source is playing and starts the clip from its beginning.
  void Play();
  void Stop();
  bool isPlaying() const { return channel_.IsPlaying(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioClip clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  AudioChannel channel_;
};

}  // namespace engine
