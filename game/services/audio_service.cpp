/*
 * Builds one holder object with three child audio sources and plays clips on them in answer to hub
 * events, button clicks and the music switch. Initialize has to run first: until then the source
 * references are empty and the play methods return without a sound. The sound switch is read anew
 * at each play, while the music switch is also subscribed to, because a running loop has to stop
 * or start as soon as it changes.
 */
#include "game/services/audio_service.h"

#include <utility>

#include "engine/core/runtime.h"
#include "game/level/level_service.h"
#include "game/services/settings_service.h"

namespace {

engine::AudioSource* AddQuietSource(engine::GameObject* go) {
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  return source;
}

// Volume and clip are set on every call because the win and next-level sounds share one source
// with different settings.
void Play(engine::AudioSource* source, const engine::AudioClip& clip, float volume) {
  source->SetVolume(volume);
  source->SetClip(clip);
  source->Play();
}

}  // namespace

AudioService::AudioService(Infrastructure::LevelService& levelService, SettingsService& settingsService,
                           AudioConfig audioConfig)
    : _levelService(levelService),
      _settingsService(settingsService),
      currentAudioConfig(std::move(audioConfig)) {}

void AudioService::Initialize() {
  MakeAudioSources(currentAudioConfig);
  _levelService.OnLevelStarted.Subscribe([this] { BackgroundMusic(); });
  _levelService.OnNextLevelCalled.Subscribe([this] { NextLevelSound(); });
  _levelService.OnLevelWon.Subscribe([this] { WinSound(); });
  _settingsService.OnMusicStateChanged.Subscribe([this](bool state) { MusicStateChanged(state); });
}

void AudioService::MakeAudioSources(const AudioConfig& audio) {
  engine::GameObject* holder = engine::CreateGameObject("Sounds And Music");
  soundMusicHolder = holder;
  // The three sources are parented under this holder, so keeping it across scene loads keeps them
  // too.
  engine::DontDestroyOnLoad(holder);
  MakeSoundObject(audio, holder);
  MakeSoundObjectForUi(audio, holder);
  MakeSoundObjectForMusic(audio, holder);
}

void AudioService::MakeSoundObject(const AudioConfig&, engine::GameObject* parent) {
  engine::GameObject* go = engine::CreateGameObject("Game Sounds");
  soundObject = go;
  audioSourceSounds = AddQuietSource(go);
  go->SetParent(parent);
}

void AudioService::MakeSoundObjectForUi(const AudioConfig&, engine::GameObject* parent) {
  engine::GameObject* go = engine::CreateGameObject("UISounds");
  soundObjectForUi = go;
  audioSourceForUi = AddQuietSource(go);
  go->SetParent(parent);
}

void AudioService::MakeSoundObjectForMusic(const AudioConfig& audio, engine::GameObject* parent) {
  engine::GameObject* go = engine::CreateGameObject("MusicSource");
  soundObjectMusic = go;
  engine::AudioSource* source = AddQuietSource(go);
  // Volume and looping are set once here; BackgroundMusic later sets just the clip.
  source->SetVolume(audio.musicVolume);
  source->SetLoop(true);
  audioSourceForMusic = source;
  go->SetParent(parent);
}

void AudioService::ButtonUISound() {
  engine::AudioSource* source = audioSourceForUi.get();
  if (!source || !_settingsService.IsSoundOn()) return;
  Play(source, currentAudioConfig.buttonUISound, currentAudioConfig.buttonUISoundVolume);
}

void AudioService::WinSound() {
  engine::AudioSource* source = audioSourceSounds.get();
  if (!source || !_settingsService.IsSoundOn()) return;
  Play(source, currentAudioConfig.levelWonSound, currentAudioConfig.levelWonVolume);
}

// Uses the same source as WinSound, so it takes over from a win sound that is still playing.
void AudioService::NextLevelSound() {
  engine::AudioSource* source = audioSourceSounds.get();
  if (!source || !_settingsService.IsSoundOn()) return;
  Play(source, currentAudioConfig.nextLevelSound, currentAudioConfig.nextLevelVolume);
}

// Music already playing is left alone, so restarts and new levels do not restart it.
void AudioService::BackgroundMusic() {
  engine::AudioSource* source = audioSourceForMusic.get();
  if (!source || !_settingsService.IsMusicOn() || source->isPlaying()) return;
  source->SetClip(currentAudioConfig.backgroundMusic);
  source->Play();
}

void AudioService::MusicStateChanged(bool state) {
  if (state) {
    // SettingsService stores the new value before raising the event, so the IsMusicOn check inside
    // BackgroundMusic already sees the switch as on.
    BackgroundMusic();
  } else if (engine::AudioSource* source = audioSourceForMusic.get()) {
    source->Stop();
  }
}
