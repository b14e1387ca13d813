/*
 * Drives AudioSource as a component: playing, replacing, looping, play-on-awake and falling quiet.
 * No test hands a device to a source; the source finds the open one, so it is enough that a device
 * exists as a fixture member or a local. On the silent device RunFrames moves the clock that
 * decides whether a clip is still playing.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioDeviceOptions;
using engine::AudioSource;

class AudioSourceTest : public testing::Test {
 protected:
  // `frames` at 60 frames a second: 30 frames make half a second.
  AudioClip Clip(const std::string& name, int frames) {
    auto path = dir_ / (name + ".wav");
    // Multiplying first keeps the integer division exact: 30 * 22050 / 60 is 11025, while 30 / 60
    // would already be 0.
    rubout_test::WriteToneWav(path, static_cast<uint32_t>(frames * 22050 / 60));
    return AudioClip::Load(path);
  }

  rubout_test::TempDir dir_;
  engine::Runtime rt;
};

// A silent device on the runtime's real clock: the headless run's answers, frame for frame.
class SilentAudioSourceTest : public AudioSourceTest {
 protected:
  // Declared in the derived class, so it is built after rt and destroyed before it; the clock
  // reads rt.
  AudioDevice device_{AudioDeviceOptions{.silent = true, .clock = [this] { return rt.realTime(); }}};
};

TEST_F(SilentAudioSourceTest, PlayingRestartsFromTheBeginningAndReplacesTheClip) {
  auto* source = rt.scene().CreateGameObject("Game Sounds")->AddComponent<AudioSource>();
  source->SetClip(Clip("win", 30));
  source->Play();
  // After 20 of the first clip's 30 frames the second takes over. 29 frames later is frame 49,
  // past the first clip's end, so still playing proves a fresh start; two more make 31 and pass
  // the new end.
  rt.RunFrames(20);
  EXPECT_TRUE(source->isPlaying());
  source->SetClip(Clip("next_level", 30));
  source->Play();  // cuts the win sound; the new one has its full length ahead
  rt.RunFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip().Name(), "next_level");
  rt.RunFrames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioSourceTest, LoopingSourcePlaysUntilStopped) {
  auto* music = rt.scene().CreateGameObject("MusicSource")->AddComponent<AudioSource>();
  music->SetPlayOnAwake(false);
  music->SetVolume(0.4f);
  music->SetLoop(true);
  music->SetClip(Clip("music", 30));
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  // Ten times the clip's 30 frames.
  rt.RunFrames(300);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SilentAudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  struct Case {
    bool playOnAwake;
    bool playing;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    auto* go = rt.scene().CreateGameObject("Speaker");
    // Switched off before the source is added, so that SetActive(true) comes after the flag and
    // the clip are set.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(c.playOnAwake);
    source->SetClip(Clip("click", 30));
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_EQ(source->isPlaying(), c.playing) << c.playOnAwake;
  }
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourceFallsQuiet) {
  AudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  auto* go = rt.scene().CreateGameObject("Speaker");
  auto* source = go->AddComponent<AudioSource>();
  // Looping rules out that the clip simply ended before a check for quiet.
  source->SetLoop(true);
  source->SetClip(Clip("music", 30));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());

  source->SetEnabled(true);
  // Play is called again so that the second half also starts from a sounding source.
  source->Play();
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SourceMadeBeforeTheDeviceUsesItOnceOpen) {
  auto* source = rt.scene().CreateGameObject("UISounds")->AddComponent<AudioSource>();
  source->SetClip(Clip("click", 30));
  source->Play();  // no device: nothing plays, nothing fails
  EXPECT_FALSE(source->isPlaying());

  AudioDevice device;
  // The source is not bound to what was there when it was created: this Play finds the device now
  // open.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
