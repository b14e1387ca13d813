#pragma once

namespace engine {

// Registers AudioClip with AssetTypes: a WAV file (`sounds/x.wav`, which the build synthesises).
// A file that holds no playable sound is a load error naming the file and the reason.
void RegisterAudioAssets();

}  // namespace engine
