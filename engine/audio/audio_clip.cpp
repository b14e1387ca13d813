/*
 * Reads WAV files into shared clip data and makes mixer chunks from it on demand. Load keeps the
 * file's bytes only when they decode to at least one whole frame, so a data block without bytes
 * marks a failed or soundless clip, and IsEmpty tests for that. ChunkFor later hands those bytes
 * to the mixer and caches the result per device generation, for all copies of the clip at once.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct ChunkFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

struct AudioClip::Data {
  std::string name;
  fs::path path;
  double length = 0;
  std::vector<Uint8> bytes;  // the file as read; the mixer converts it per device
  std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
  std::uint64_t chunkGeneration = 0;
};

AudioClip AudioClip::Load(const fs::path& path) {
  AudioClip clip;
  clip.data_ = std::make_shared<Data>();
  Data& data = *clip.data_;
  data.name = path.stem().string();
  data.path = path;
  // Name and path are set before the first check, so a clip that fails here still has both, with
  // length 0 and no bytes.
  auto fail = [&](const std::string& why) {
    Log::Error("audio: cannot load clip " + Quoted(path) + ": " + why + "; it will play silently");
    return clip;
  };

  std::string reason;
  std::optional<std::string> read = ReadRegularFile(path, kMediaFileLimit, reason);
  if (!read) return fail(reason);
  std::vector<Uint8> bytes(read->begin(), read->end());

  // Decode once now so a bad file is reported at load, and to learn the length even when silent.
  SDL_AudioSpec wavFormat;
  Uint8* samples = nullptr;
  Uint32 sampleBytes = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &samples, &sampleBytes)) return fail(SDL_GetError());
  // Size of one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
  // sample bytes at 44100 Hz are 44100 frames, or 1 second.
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
  SDL_FreeWAV(samples);
  if (frameBytes == 0 || wavFormat.freq <= 0) return fail("the sound format is not usable");
  data.length = static_cast<double>(sampleBytes / frameBytes) / wavFormat.freq;
  if (data.length > 0) data.bytes = std::move(bytes);
  return clip;
}

const std::string& AudioClip::Name() const {
  static const std::string kNone;
  return data_ ? data_->name : kNone;
}

const fs::path& AudioClip::Path() const {
  static const fs::path kNone;
  return data_ ? data_->path : kNone;
}

double AudioClip::Length() const { return data_ ? data_->length : 0.0; }

bool AudioClip::IsEmpty() const { return !data_ || data_->bytes.empty(); }

Mix_Chunk* AudioClip::ChunkFor(std::uint64_t generation) const {
  if (IsEmpty()) return nullptr;
  Data& data = *data_;
  if (data.chunkGeneration != generation) {
    data.chunk.reset();
    // Recorded before decoding, so a refused clip keeps its null chunk and is neither decoded nor
    // logged again until the generation changes.
    data.chunkGeneration = generation;
    SDL_RWops* rw = SDL_RWFromConstMem(data.bytes.data(), static_cast<int>(data.bytes.size()));
    data.chunk.reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    if (!data.chunk) Log::Error("audio: cannot play clip " + Quoted(data.path) + ": " + Mix_GetError());
  }
  return data.chunk.get();
}

}  // namespace engine
