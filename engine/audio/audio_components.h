#pragma once

namespace engine {

// Registers AudioSource and its content fields: clip (a WAV file), volume (0..1), loop, playOnAwake.
void RegisterAudioComponents();

}  // namespace engine
