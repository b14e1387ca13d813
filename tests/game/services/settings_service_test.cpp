/*
 * Checks how the three on/off settings are kept in the preference store and announced. A table of
 * member pointers lets the first two tests run the same steps over sound, music and vibration,
 * while the last one uses music alone. A switch is off only when an integer 0 is stored under its
 * key; a missing key or a value of another type reads as on. The service keeps no copy of its own,
 * so the store is the only state to reason about.
 */
#include "game/services/settings_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;

// Keys spelled out: they are the names already stored on players' devices.
struct Switch {
  const char* key;
  // Pointers to members, called as (settings.*sw.get)(); the outer parentheses are needed because
  // a call binds tighter than .*.
  bool (SettingsService::*get)() const;
  void (SettingsService::*set)(bool);
  engine::Event<bool> SettingsService::*event;
};

const Switch kSwitches[] = {
    {"Sound", &SettingsService::IsSoundOn, &SettingsService::SetIsSoundOn,
     &SettingsService::OnSoundStateChanged},
    {"Music", &SettingsService::IsMusicOn, &SettingsService::SetIsMusicOn,
     &SettingsService::OnMusicStateChanged},
    {"Vibration", &SettingsService::IsVibroOn, &SettingsService::SetIsVibroOn,
     &SettingsService::OnVibroStateChanged},
};

TEST(SettingsServiceTest, StoredValuesReadAsTheSwitch) {
  struct Case {
    const char* what;
    std::function<void(PreferenceStore&, const char* key)> store;
    bool on;
  };
  const Case cases[] = {
      {"missing key", [](PreferenceStore&, const char*) {}, true},
      {"0", [](PreferenceStore& p, const char* k) { p.SetInt(k, 0); }, false},
      {"1", [](PreferenceStore& p, const char* k) { p.SetInt(k, 1); }, true},
      {"2", [](PreferenceStore& p, const char* k) { p.SetInt(k, 2); }, true},
      {"-1", [](PreferenceStore& p, const char* k) { p.SetInt(k, -1); }, true},
      // A value of another type reads as the default.
      {"float 0", [](PreferenceStore& p, const char* k) { p.SetFloat(k, 0.0f); }, true},
      {"string 0", [](PreferenceStore& p, const char* k) { p.SetString(k, "0"); }, true},
  };
  for (const Switch& sw : kSwitches) {
    for (const Case& c : cases) {
      rubout_test::TempDir dir;
      {
        // This store is closed before the next one opens, and Save() is not called, so the value
        // must have reached the file by the end of the block.
        PreferenceStore written = PreferenceStore::Open(dir.path());
        c.store(written, sw.key);
      }
      // Read through a store opened afresh: the switch is what the file holds.
      PreferenceStore prefs = PreferenceStore::Open(dir.path());
      SettingsService settings(prefs);
      EXPECT_EQ((settings.*sw.get)(), c.on) << sw.key << " stored as " << c.what;
    }
  }
}

TEST(SettingsServiceTest, SettingStoresOneOrZeroAndRaisesOnlyItsEventWithTheStoredState) {
  for (const Switch& sw : kSwitches) {
    rubout_test::TempDir dir;
    PreferenceStore prefs = PreferenceStore::Open(dir.path());
    SettingsService settings(prefs);
    std::vector<std::string> raised;
    // Listens to all three events, not just the one under test, so a setter that raised a
    // neighbour's event would add an entry with the wrong key.
    for (const Switch& other : kSwitches) {
      (settings.*other.event).Subscribe([&raised, key = other.key](bool state) {
        raised.push_back(std::string(key) + (state ? " on" : " off"));
      });
    }

    (settings.*sw.set)(false);
    // The default of -7 is a value the setter never writes, so a missing key cannot pass for a
    // stored 0 or 1.
    EXPECT_EQ(prefs.GetInt(sw.key, -7), 0) << sw.key;
    EXPECT_FALSE((settings.*sw.get)());
    (settings.*sw.set)(true);
    EXPECT_EQ(prefs.GetInt(sw.key, -7), 1) << sw.key;
    // Setting the value it already has still writes and raises.
    (settings.*sw.set)(true);
    const std::string key = sw.key;
    // Three calls give exactly three entries, for example "Sound off", "Sound on", "Sound on".
    EXPECT_EQ(raised, (std::vector<std::string>{key + " off", key + " on", key + " on"}));

    // The second store is opened while the first is still alive, so the value has to be saved
    // explicitly beforehand.
    ASSERT_TRUE(prefs.Save());
    PreferenceStore reopened = PreferenceStore::Open(dir.path());
    EXPECT_EQ(reopened.GetInt(sw.key, -7), 1) << sw.key << " survives the run";
  }
}

TEST(SettingsServiceTest, EveryReadGoesBackToTheStore) {
  rubout_test::TempDir dir;
  PreferenceStore prefs = PreferenceStore::Open(dir.path());
  SettingsService settings(prefs);
  EXPECT_TRUE(settings.IsMusicOn());
  // Written behind the service's back: a cached switch would still answer true on the next line.
  // Deleting the key then brings the default, on, back.
  prefs.SetInt("Music", 0);
  EXPECT_FALSE(settings.IsMusicOn());
  prefs.DeleteKey("Music");
  EXPECT_TRUE(settings.IsMusicOn());
}

}  // namespace
