#include "game/services/settings_service.h"

#include "engine/prefs/preference_store.h"

bool SettingsService::Read(const char* key) const { return prefs_.GetInt(key, 1) != 0; }

// The store saves on every set by itself; a failed save is logged there and the value still
// holds for this run.
void SettingsService::Write(const char* key, bool value) { prefs_.SetInt(key, value ? 1 : 0); }

void SettingsService::SetIsSoundOn(bool value) {
  Write(SoundKey, value);
  OnSoundStateChanged.Raise(IsSoundOn());
}

void SettingsService::SetIsMusicOn(bool value) {
  Write(MusicKey, value);
  OnMusicStateChanged.Raise(IsMusicOn());
}

void SettingsService::SetIsVibroOn(bool value) {
  Write(VibrationKey, value);
  OnVibroStateChanged.Raise(IsVibroOn());
}
