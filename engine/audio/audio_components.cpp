/*
 * Describes AudioSource to the component registry, binding its content fields to the source's own
 * setters, so a value given by field name takes the same path as a direct call.
 */
#include "engine/audio/audio_components.h"

#include <memory>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Setter<std::shared_ptr<AudioClip>>("clip",
                                          [](AudioSource& source, std::shared_ptr<AudioClip> clip) {
                                            // A null pointer becomes an empty clip, which leaves
                                            // the source with nothing to play.
                                            source.SetClip(clip ? *clip : AudioClip());
                                          })
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume, Between(0.0f, 1.0f))
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
}

}  // namespace engine
