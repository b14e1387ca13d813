#include "engine/audio/audio_assets.h"

#include <memory>

#include "engine/assets/asset_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> LoadClip(const AssetSource& source) {
  // The clip reports its reason by log line and loads empty; an empty clip is no asset.
  LogCapture capture;
  AudioClip clip = AudioClip::Load(source.file);
  if (!clip.IsEmpty()) return std::make_shared<AudioClip>(std::move(clip));
  bool told = false;
  for (const LogEntry& entry : capture.Entries()) {
    if (entry.level != LogLevel::Error) continue;
    source.Error(entry.text);
    told = true;
  }
  if (!told) source.Error("holds no sound");
  return nullptr;
}

}  // namespace

void RegisterAudioAssets() { AssetTypes::Register<AudioClip>("AudioClip", LoadClip); }

}  // namespace engine
