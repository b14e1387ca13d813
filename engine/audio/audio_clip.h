#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound loaded from a WAV file. Copies share the same sound data.
// A clip that failed to load is empty: it has a name but no length and plays silently.
class AudioClip {
 public:
  AudioClip() = default;

  // Reads and checks the whole file now; a failure is logged with the file's path.
  static AudioClip Load(const std::filesystem::path& path);

  // The file name without its extension ("win" for sounds/win.wav).
  const std::string& Name() const;
  const std::filesystem::path& Path() const;
  // Seconds of sound; 0 for an empty clip.
  double Length() const;
  bool IsEmpty() const;

  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

 private:
  friend class AudioChannel;
  struct Data;

  // The clip in the open device's format, made on first use for each device `generation`.
  // Null when the clip is empty or the mixer refused it (logged once per generation).
  Mix_Chunk* ChunkFor(std::uint64_t generation) const;

  std::shared_ptr<Data> data_;
};

}  // namespace engine
