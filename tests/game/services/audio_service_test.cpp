/*
 * Runs the audio service against real AudioSource components on a silent device and checks which
 * source plays which clip, at what volume and for how long. The fixture writes short tone files,
 * builds the service on them and initializes it; tests then raise hub events, flip settings or
 * click, and look the sources up in the scene. The device takes its time from the runtime, so
 * sounds advance only as the tests run frames. Sound effects and clicks obey the sound switch,
 * music obeys its own, and a change of the music switch also acts on the source directly.
 */
#include "game/services/audio_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "game/level/level_service.h"
#include "game/services/settings_service.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Infrastructure::LevelService;

constexpr int kSoundFrames = 30;  // every clip lasts half a second

// The audio service on a silent device that follows the runtime's clock, so a sound reports
// playing for exactly its length, frame for frame.
class AudioServiceTest : public testing::Test {
 public:
  // The stores are opened in the initializer list because settings_ is bound to prefs_, which in
  // turn needs the directory to exist.
  AudioServiceTest() : prefs_(engine::PreferenceStore::Open(dir_ / "data")), settings_(prefs_) {}

  // Each clip has its own name and each volume its own value, so a test can tell from the source
  // alone which sound was started. The config is filled before the service is built from it.
  void SetUp() override {
    config_.levelWonSound = Clip("won");
    config_.levelWonVolume = 0.8f;
    config_.buttonUISound = Clip("click");
    config_.buttonUISoundVolume = 0.3f;
    config_.nextLevelSound = Clip("next");
    config_.nextLevelVolume = 0.6f;
    config_.backgroundMusic = Clip("music");
    config_.musicVolume = 0.4f;
    audio_ = std::make_unique<AudioService>(hub_, settings_, config_);
    audio_->Initialize();
  }

  AudioClip Clip(const std::string& name) {
    auto path = dir_ / (name + ".wav");
    // 30 * 22050 / 60 gives 11025 samples, half a second at 22050 samples per second. Multiplying
    // first keeps the integer division exact.
    rubout_test::WriteToneWav(path, kSoundFrames * 22050 / 60);
    return AudioClip::Load(path);
  }

  // Looks the source up on each call instead of keeping a pointer, so after a scene load or a
  // destroyed holder the tests see the present state, with null for a source that is gone.
  AudioSource* Source(const std::string& child) const {
    engine::GameObject* go = rt_.scene().Find("Sounds And Music/" + child);
    return go ? go->GetComponent<AudioSource>() : nullptr;
  }
  AudioSource* Game() const { return Source("Game Sounds"); }
  AudioSource* Ui() const { return Source("UISounds"); }
  AudioSource* Music() const { return Source("MusicSource"); }

  void StartLevel() { hub_.OnLevelStarted.Raise(); }

  // Members are built in this order and destroyed in reverse: the service goes first, while the
  // hub, settings and runtime it works with still exist, and the directory goes last.
  rubout_test::TempDir dir_;
  // Mutable because Source() is const but has to go through the runtime's scene.
  mutable engine::Runtime rt_;
  // The clock reads rt_ through this, so rt_ has to be declared before the device and outlive it.
  engine::AudioDevice device_{
      engine::AudioDeviceOptions{.silent = true, .clock = [this] { return rt_.realTime(); }}};
  engine::PreferenceStore prefs_;
  SettingsService settings_;
  LevelService hub_;
  AudioConfig config_;
  std::unique_ptr<AudioService> audio_;
};

TEST_F(AudioServiceTest, SourcesWaitQuietUnderOneHolderThatSurvivesSceneLoads) {
  ASSERT_NE(Game(), nullptr);
  ASSERT_NE(Ui(), nullptr);
  ASSERT_NE(Music(), nullptr);
  rt_.RunFrames(3);
  EXPECT_FALSE(Game()->isPlaying());
  EXPECT_FALSE(Ui()->isPlaying());
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_TRUE(Music()->loop());
  EXPECT_FLOAT_EQ(Music()->volume(), 0.4f);

  // This builder adds nothing to the new scene, so sources found after the load can only be the
  // ones made before it.
  rt_.SetSceneBuilder([](const std::string&, engine::Scene&) { return true; });
  rt_.LoadSceneAsync("Game");
  rt_.RunFrames(2);
  EXPECT_NE(Game(), nullptr);
  EXPECT_NE(Music(), nullptr);
}

TEST_F(AudioServiceTest, LevelEventsPlayOnlyWithTheirSwitchOn) {
  struct Case {
    const char* what;
    bool soundOn;
    bool musicOn;
    std::function<void(AudioServiceTest&)> act;
    const char* source;
    const char* clip;  // null: nothing plays
    float volume;
  };
  // Apart from the first row, the two switches are set to opposite values, so a sound that
  // consulted the wrong switch would fail its row.
  const Case cases[] = {
      {"won, sound on", true, true, [](AudioServiceTest& t) { t.hub_.LevelWon(); }, "Game Sounds", "won",
       0.8f},
      {"won, sound off", false, true, [](AudioServiceTest& t) { t.hub_.LevelWon(); }, "Game Sounds", nullptr,
       0},
      {"next, sound on", true, false, [](AudioServiceTest& t) { t.hub_.NextLevelActions(); }, "Game Sounds",
       "next", 0.6f},
      {"next, sound off", false, true, [](AudioServiceTest& t) { t.hub_.NextLevelActions(); }, "Game Sounds",
       nullptr, 0},
      {"click, sound on", true, false, [](AudioServiceTest& t) { t.audio_->ButtonUISound(); }, "UISounds",
       "click", 0.3f},
      {"click, sound off", false, true, [](AudioServiceTest& t) { t.audio_->ButtonUISound(); }, "UISounds",
       nullptr, 0},
      {"started, music on", false, true, [](AudioServiceTest& t) { t.StartLevel(); }, "MusicSource", "music",
       0.4f},
      {"started, music off", true, false, [](AudioServiceTest& t) { t.StartLevel(); }, "MusicSource", nullptr,
       0},
  };
  for (const Case& c : cases) {
    // No frames run between cases, so a sound started by the previous row would still be playing
    // here.
    for (const char* child : {"Game Sounds", "UISounds", "MusicSource"}) Source(child)->Stop();
    settings_.SetIsSoundOn(c.soundOn);
    settings_.SetIsMusicOn(c.musicOn);
    if (c.musicOn) Music()->Stop();  // switching music on starts it; start from silence
    c.act(*this);
    for (const char* child : {"Game Sounds", "UISounds", "MusicSource"}) {
      AudioSource* source = Source(child);
      // Only the named source may play, and only when a clip is expected; the other two must stay
      // silent. The check comes straight after the act, so playback has to start inside the call.
      const bool expected = c.clip && std::string(child) == c.source;
      ASSERT_EQ(source->isPlaying(), expected) << c.what << ": " << child;
      if (!expected) continue;
      EXPECT_EQ(source->clip().Name(), c.clip) << c.what;
      EXPECT_FLOAT_EQ(source->volume(), c.volume) << c.what;
    }
  }
}

TEST_F(AudioServiceTest, FirstRunStartsTheMusicAtTheFirstLevelAndLaterStartsLeaveItAlone) {
  StartLevel();
  ASSERT_TRUE(Music()->isPlaying());
  EXPECT_EQ(Music()->clip().Name(), "music");
  // 90 frames are three clip lengths; music that did not loop would have ended after 30.
  rt_.RunFrames(kSoundFrames * 3);
  EXPECT_TRUE(Music()->isPlaying()) << "the music loops";

  // A marker clip shows whether anything sets the clip and plays the source again.
  Music()->SetClip(Clip("marker"));
  hub_.RestartCalled(false);
  StartLevel();
  settings_.SetIsMusicOn(true);  // same value: the event comes, the music goes on
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(Music()->clip().Name(), "marker");
}

TEST_F(AudioServiceTest, MusicSwitchActsAtOnce) {
  StartLevel();
  ASSERT_TRUE(Music()->isPlaying());
  settings_.SetIsMusicOn(false);
  EXPECT_FALSE(Music()->isPlaying());
  StartLevel();
  EXPECT_FALSE(Music()->isPlaying()) << "a level start with music off stays silent";

  // With the marker in place, reading "music" afterwards proves that switching on sets the clip
  // again and does not merely resume the source.
  Music()->SetClip(Clip("marker"));
  settings_.SetIsMusicOn(true);
  EXPECT_TRUE(Music()->isPlaying()) << "mid-level, without waiting for the next start";
  EXPECT_EQ(Music()->clip().Name(), "music") << "started afresh";
}

TEST_F(AudioServiceTest, NextLevelCutsTheWinSoundButClicksNeverCutGameSounds) {
  hub_.LevelWon();
  // 10 of the 30 frames are used up, so the win sound has 20 left when the next-level sound
  // replaces it.
  rt_.RunFrames(10);
  audio_->ButtonUISound();
  EXPECT_TRUE(Ui()->isPlaying());
  ASSERT_EQ(Game()->clip().Name(), "won");
  EXPECT_TRUE(Game()->isPlaying());

  hub_.NextLevelActions();
  EXPECT_EQ(Game()->clip().Name(), "next");
  // The next-level sound has its whole length ahead of it.
  rt_.RunFrames(kSoundFrames - 2);
  // 38 frames have passed since the win, more than one clip length, so the source plays only
  // because it was started again. Three more frames make 31 for the new sound, just past its end.
  EXPECT_TRUE(Game()->isPlaying());
  rt_.RunFrames(3);
  EXPECT_FALSE(Game()->isPlaying());
}

TEST_F(AudioServiceTest, SoundSwitchedOffLetsAPlayingSoundEnd) {
  hub_.LevelWon();
  settings_.SetIsSoundOn(false);
  rt_.RunFrames(kSoundFrames - 2);
  EXPECT_TRUE(Game()->isPlaying());
  hub_.NextLevelActions();
  EXPECT_EQ(Game()->clip().Name(), "won") << "skipped sounds do not cut the playing one";
  // Makes 31 frames since the win. Had the next-level sound been started at frame 28, it would
  // still be playing here.
  rt_.RunFrames(3);
  EXPECT_FALSE(Game()->isPlaying());
}

TEST_F(AudioServiceTest, DestroyedSourcesMakeEveryCallDoNothing) {
  // The service stays subscribed to the hub and the settings after its sources are gone, so each
  // call below still reaches it. None may crash, and the last check shows that none builds the
  // holder again.
  rt_.DestroyImmediate(rt_.scene().Find("Sounds And Music"));
  hub_.LevelWon();
  hub_.NextLevelActions();
  StartLevel();
  audio_->ButtonUISound();
  settings_.SetIsMusicOn(false);
  settings_.SetIsMusicOn(true);
  EXPECT_EQ(rt_.scene().Find("Sounds And Music"), nullptr);
}

}  // namespace
