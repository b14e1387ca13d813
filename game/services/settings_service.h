#pragma once

#include "engine/core/event.h"
#include "engine/di/container.h"

namespace engine {
class PreferenceStore;
}

// The player's sound, music and vibration switches. The preference store is the only copy: every
// read goes back to it, so the switches survive runs and never disagree with what is stored.
class SettingsService : public engine::di::IInitializable {
 public:
  static constexpr const char* SoundKey = "Sound";
  static constexpr const char* MusicKey = "Music";
  static constexpr const char* VibrationKey = "Vibration";

  explicit SettingsService(engine::PreferenceStore& prefs) : prefs_(prefs) {}

  // Each carries the switch's new state.
  engine::Event<bool> OnVibroStateChanged;
  engine::Event<bool> OnSoundStateChanged;
  engine::Event<bool> OnMusicStateChanged;

  // A missing key is on; any stored integer but 0 is on.
  bool IsSoundOn() const { return Read(SoundKey); }
  bool IsMusicOn() const { return Read(MusicKey); }
  bool IsVibroOn() const { return Read(VibrationKey); }

  // Stores 1 or 0 and raises the switch's event, even when the value does not change.
  void SetIsSoundOn(bool value);
  void SetIsMusicOn(bool value);
  void SetIsVibroOn(bool value);

  void Initialize() override {}

 private:
  bool Read(const char* key) const;
  void Write(const char* key, bool value);

  engine::PreferenceStore& prefs_;
};
