/*
 * Exercises clips, channels and the device directly, both on SDL's dummy driver and on a silent
 * device. A clip is loaded from a WAV file, a channel comes from the device, and Play puts the
 * clip on the channel; IsPlaying then tells what came of it. On an opened driver playback takes
 * real time, so tests there sleep or poll, while silent tests move a local variable that serves as
 * the clock. One device at a time can hold the driver, so a test's device has to be gone before
 * the next one opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioChannel;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioDeviceOptions;
using engine::LogCapture;
using engine::LogLevel;

// Polls until `done` holds or the deadline passes; playback runs on the audio thread.
template <typename Pred>
bool WaitFor(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  // The steady clock keeps a change of system time from stretching or cutting the wait. The
  // condition is asked before the deadline, so one that already holds succeeds whatever the limit.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Tone names the file after the clip, so a second call with the same name overwrites the first
// file; tests that tell clips apart give them different names.
class AudioTest : public testing::Test {
 protected:
  // 0.5 s at 22050 Hz mono.
  AudioClip Tone(const std::string& name = "tone", uint32_t frames = 11025) {
    fs::path path = dir_ / (name + ".wav");
    rubout_test::WriteToneWav(path, frames);
    return AudioClip::Load(path);
  }

  rubout_test::TempDir dir_;
};

TEST_F(AudioTest, DummyDriverOpens) {
  // Made before the device, and read after the inner block has closed it, so warnings from both
  // opening and closing are counted.
  LogCapture log;
  {
    AudioDevice device;
    EXPECT_FALSE(device.IsSilent());
    // Nothing in this test selects the driver; it relies on the environment having done so.
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(AudioDevice::Current(), &device);
  }
  EXPECT_EQ(AudioDevice::Current(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioTest, ClipPlaysReportsPlayingAndStops) {
  AudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  AudioClip clip = Tone();
  AudioChannel channel = device.CreateChannel();
  channel.Play(clip, 0.8f, false);
  EXPECT_TRUE(channel.IsPlaying());
  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());

  // Left alone, a short clip ends by itself; a looped one keeps going past its length.
  AudioClip blip = Tone("blip", 1100);
  channel.Play(blip, 1.0f, false);
  EXPECT_TRUE(WaitFor([&] { return !channel.IsPlaying(); }));
  channel.Play(blip, 1.0f, true);
  // 1100 frames at 22050 Hz are about 50 ms, so this waits roughly four lengths of the clip.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(channel.IsPlaying());
  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(AudioTest, PlayingReplacesTheClipOnTheSameChannelOnly) {
  AudioDevice device;
  AudioClip win = Tone("win");
  AudioClip next = Tone("next_level");
  AudioChannel game = device.CreateChannel();
  AudioChannel ui = device.CreateChannel();
  game.Play(win, 1.0f, false);
  // Shares its clip with the other channel on purpose: stopping the replaced clip wherever it
  // plays would silence this one too.
  ui.Play(win, 1.0f, false);
  game.Play(next, 0.5f, false);
  EXPECT_EQ(game.Clip(), next);
  EXPECT_TRUE(game.IsPlaying());
  EXPECT_TRUE(ui.IsPlaying());
  // An empty clip replaces too: the old sound stops, nothing plays.
  game.Play(AudioClip(), 1.0f, false);
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_TRUE(ui.IsPlaying());
}

TEST_F(AudioTest, MoreChannelsThanTheMixerStartsWith) {
  AudioDevice device;
  AudioClip clip = Tone();
  std::vector<AudioChannel> channels;
  for (int i = 0; i < 20; ++i) channels.push_back(device.CreateChannel());
  // Looping keeps the channels busy through the checks below, however slowly the test runs.
  for (auto& c : channels) c.Play(clip, 0.1f, true);
  for (auto& c : channels) EXPECT_TRUE(c.IsPlaying());
  // A channel given back is reused without disturbing the others.
  channels.erase(channels.begin() + 3);
  AudioChannel reused = device.CreateChannel();
  // The slot given back was still looping, and its sound must not carry over to the new owner.
  EXPECT_FALSE(reused.IsPlaying());
  for (auto& c : channels) EXPECT_TRUE(c.IsPlaying());
}

// A driver that cannot open costs one warning and no error, and the device then answers from the
// supplied clock as if it had been asked to be silent.
TEST_F(AudioTest, BadDriverGoesSilentWithoutFailing) {
  double now = 0;
  LogCapture log;
  {
    // Has to be set before the device is built. It is destroyed after the device at the end of the
    // block, so the device opened last sees the former setting.
    rubout_test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioDevice device(AudioDeviceOptions{.silent = false, .clock = [&] { return now; }});
    EXPECT_TRUE(device.IsSilent());
    AudioClip clip = Tone();
    AudioChannel channel = device.CreateChannel();
    channel.Play(clip, 1.0f, false);
    channel.SetVolume(0.3f);
    EXPECT_TRUE(channel.IsPlaying());
    // The clip lasts 0.5 s and its end is exclusive: it plays at 0.49 and no longer at exactly
    // 0.5.
    now = 0.49;
    EXPECT_TRUE(channel.IsPlaying());
    now = 0.5;
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play(clip, 1.0f, false);
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no-such-driver", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The real driver opens again afterwards.
  AudioDevice device;
  EXPECT_FALSE(device.IsSilent());
}

// One run against a clock in seconds. Play happens at 0, then the restart, the stop and the
// question follow in that order, so the times in a row should not decrease.
struct SilentCase {
  const char* name;
  bool loop;
  double restartAt;  // < 0: no restart
  double stopAt;     // < 0: no stop
  double askAt;
  bool playing;
};

class SilentPlayback : public AudioTest, public testing::WithParamInterface<SilentCase> {};

// RestartFromBeginning plays at 0 and again at 0.4. Asked at 0.85, 0.45 s of the 0.5 s have
// passed, so it still plays, though the first start would have ended at 0.5. RestartedEnds asks at
// 0.9, exactly the new end.
TEST_P(SilentPlayback, FollowsTheClipLengthOnTheRealClock) {
  const SilentCase& c = GetParam();
  double now = 0;
  // The clock captures now by reference, so each assignment below moves the device's time without
  // waiting.
  AudioDevice device(AudioDeviceOptions{.silent = true, .clock = [&] { return now; }});
  AudioClip clip = Tone();  // 0.5 s
  AudioChannel channel = device.CreateChannel();
  channel.Play(clip, 1.0f, c.loop);
  if (c.restartAt >= 0) {
    now = c.restartAt;
    channel.Play(clip, 1.0f, c.loop);
  }
  if (c.stopAt >= 0) {
    now = c.stopAt;
    channel.Stop();
  }
  now = c.askAt;
  EXPECT_EQ(channel.IsPlaying(), c.playing);
}

// The last argument makes each row's name part of its test name, so names have to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(AudioTest, SilentPlayback,
                         testing::Values(SilentCase{"Start", false, -1, -1, 0.0, true},
                                         SilentCase{"BeforeEnd", false, -1, -1, 0.499, true},
                                         SilentCase{"AtEnd", false, -1, -1, 0.5, false},
                                         SilentCase{"RestartFromBeginning", false, 0.4, -1, 0.85, true},
                                         SilentCase{"RestartedEnds", false, 0.4, -1, 0.9, false},
                                         SilentCase{"LoopLongAfter", true, -1, -1, 100.0, true},
                                         SilentCase{"LoopStopped", true, -1, 3.0, 3.0, false},
                                         SilentCase{"StoppedEarly", false, -1, 0.1, 0.2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, ClipKnowsItsNameAndLength) {
  struct Case {
    uint32_t frames, rate;
    uint16_t channels;
    double seconds;
  };
  // Length is frames divided by rate, whatever the channel count: 88200 stereo frames at 44100 Hz
  // last 2 s, not 1 or 4.
  const Case cases[] = {{11025, 22050, 1, 0.5}, {44100 * 2, 44100, 2, 2.0}, {4800, 48000, 1, 0.1}};
  for (const Case& c : cases) {
    // The same path is rewritten for each case, so a length remembered by path would be wrong.
    fs::path path = dir_ / "sample.wav";
    rubout_test::WriteToneWav(path, c.frames, c.rate, c.channels);
    AudioClip clip = AudioClip::Load(path);
    EXPECT_EQ(clip.Name(), "sample");
    EXPECT_FALSE(clip.IsEmpty());
    EXPECT_DOUBLE_EQ(clip.Length(), c.seconds) << c.rate << " Hz, " << c.channels << " channels";
  }
}

TEST_F(AudioTest, BadFileIsAnErrorNamingItAndPlaysSilently) {
  fs::path garbage = dir_ / "garbage.wav";
  std::ofstream(garbage) << "definitely not RIFF data";
  fs::path truncated = dir_ / "truncated.wav";
  rubout_test::WriteToneWav(truncated, 1000);
  // Cuts the file off inside its header, before any sound data.
  fs::resize_file(truncated, 20);
  const fs::path files[] = {dir_ / "missing.wav", garbage, truncated, dir_.path()};

  AudioDevice device;
  AudioChannel channel = device.CreateChannel();
  for (const fs::path& file : files) {
    // A new capture for each file, so an earlier file's error cannot satisfy the check.
    LogCapture log;
    AudioClip clip = AudioClip::Load(file);
    EXPECT_TRUE(log.Contains("'" + file.string() + "'", LogLevel::Error)) << file;
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(clip.Length(), 0.0);
    EXPECT_EQ(clip.Name(), file.stem().string());
    // Asked to loop, because an empty sound played once could end before the check and hide that
    // it had started.
    channel.Play(clip, 1.0f, true);
    EXPECT_FALSE(channel.IsPlaying());
  }
}

TEST_F(AudioTest, BuiltGameSoundsLoad) {
  const fs::path sounds = fs::path(RUBOUT_DEFAULT_BUILT_CONTENT_DIR) / "sounds";
  // Depends on the game's content having been built. Stopping here gives one clear failure with
  // the folder's name instead of one for each sound.
  ASSERT_TRUE(fs::exists(sounds / "music.wav")) << sounds;
  LogCapture log;
  for (const char* name : {"click", "win", "next_level", "lose", "music"}) {
    AudioClip clip = AudioClip::Load(sounds / (std::string(name) + ".wav"));
    EXPECT_GT(clip.Length(), 0.0) << name;
  }
  EXPECT_NEAR(AudioClip::Load(sounds / "music.wav").Length(), 8.0, 1e-3);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The channel is declared outside the block and so outlives the device it came from. It has to
// notice that the device is gone: it reports not playing, and a new Play on it does nothing.
TEST_F(AudioTest, ChannelAndClipOutliveTheirDevice) {
  AudioClip clip = Tone();
  AudioChannel channel;
  {
    AudioDevice device;
    channel = device.CreateChannel();
    channel.Play(clip, 1.0f, true);
    EXPECT_TRUE(channel.IsPlaying());
  }
  EXPECT_FALSE(channel.IsPlaying());
  channel.Play(clip, 1.0f, true);
  EXPECT_FALSE(channel.IsPlaying());

  // The same clip plays on a device opened later.
  AudioDevice device;
  AudioChannel fresh = device.CreateChannel();
  fresh.Play(clip, 1.0f, false);
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(AudioTest, OnlyOneDeviceOpensAtATime) {
  AudioDevice first;
  // Starts after the first device is open, so the one warning counted belongs to the second, which
  // goes silent and leaves Current() unchanged.
  LogCapture log;
  AudioDevice second;
  EXPECT_TRUE(second.IsSilent());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(AudioDevice::Current(), &first);
  AudioChannel channel = first.CreateChannel();
  // The clip is a temporary that is gone after this statement, so the channel has to keep hold of
  // the sound it plays.
  channel.Play(Tone(), 1.0f, false);
  EXPECT_TRUE(channel.IsPlaying());
}

TEST_F(AudioTest, VolumeIsKeptInRange) {
  AudioDevice device;
  AudioChannel channel = device.CreateChannel();
  AudioClip clip = Tone();
  // Volumes above 1 become 1 and those below 0 become 0. All the kept values are exact as floats,
  // so comparing with == is enough.
  const struct { float given, kept; } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f}};
  for (const auto& c : cases) {
    channel.Play(clip, c.given, false);
    EXPECT_EQ(channel.Volume(), c.kept);
  }
  LogCapture log;
  // Comparisons with NaN are false, so a plain range check can let it through. Here it has to end
  // as 0 and be logged as an error.
  channel.SetVolume(std::nanf(""));
  EXPECT_EQ(channel.Volume(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
