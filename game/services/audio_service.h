#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"
#include "game/services/audio_config.h"

namespace Infrastructure {
class LevelService;
}
class SettingsService;

// Game sounds, button clicks and the looping music, on three sources of their own that live for
// the whole run. Sounds follow the level events and the sound switch; music follows the switch.
class AudioService : public engine::di::IInitializable {
 public:
  AudioService(Infrastructure::LevelService& levelService, SettingsService& settingsService,
               AudioConfig currentAudioConfig);

  // Builds the sources and subscribes to the level hub and the music switch.
  void Initialize() override;

  // The click of a user-interface button; its own source never cuts the game sounds.
  void ButtonUISound();

  void BackgroundMusic();
  void NextLevelSound();
  void WinSound();
  void MusicStateChanged(bool state);

 private:
  void MakeAudioSources(const AudioConfig& audio);
  void MakeSoundObject(const AudioConfig& audio, engine::GameObject* parent);
  void MakeSoundObjectForUi(const AudioConfig& audio, engine::GameObject* parent);
  void MakeSoundObjectForMusic(const AudioConfig& audio, engine::GameObject* parent);

  Infrastructure::LevelService& _levelService;
  SettingsService& _settingsService;
  AudioConfig currentAudioConfig;

  engine::Ref<engine::GameObject> soundMusicHolder;
  engine::Ref<engine::GameObject> soundObject;
  engine::Ref<engine::GameObject> soundObjectForUi;
  engine::Ref<engine::GameObject> soundObjectMusic;
  engine::Ref<engine::AudioSource> audioSourceSounds;
  engine::Ref<engine::AudioSource> audioSourceForUi;
  engine::Ref<engine::AudioSource> audioSourceForMusic;
};
