#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  channel_.SetVolume(volume);
  volume_ = channel_.Volume();
}

void AudioSource::Play() {
  // Take a channel from whichever device is open now, so a device opened (or reopened) after
  // this source was made still serves it.
  if (!channel_.IsAttached()) {
    if (AudioDevice* device = AudioDevice::Current()) channel_ = device->CreateChannel();
  }
  channel_.Play(clip_, volume_, loop_);
}

void AudioSource::Stop() { channel_.Stop(); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && !clip_.IsEmpty()) Play();
}

// A disabled or inactive source falls quiet.
void AudioSource::OnDisable() { channel_.Stop(); }

}  // namespace engine
