/*
 * Loads audio clips through the asset system and checks that a good file is shared and a bad one
 * is reported with its reason. Component types are registered once for the suite; each test then
 * writes its files into the content folder and calls Load, which leaves the messages in a member
 * for the checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine_components.h"
#include "tests/support/content_dir.h"
#include "tests/support/wav_file.h"

namespace {

using engine::AssetRef;
using engine::AudioClip;

class AudioAssetsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { engine::RegisterEngineComponents(); }
  void SetUp() override { std::filesystem::create_directories(content.path() / "sounds"); }

  std::shared_ptr<AudioClip> Load(const std::string& path) {
    // Messages left from an earlier load could let a later case pass on the wrong text.
    errors.clear();
    return assets.Load<AudioClip>(AssetRef::FromPath(path), errors);
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }

  rubout_test::ContentDir content;
  engine::AssetSystem assets{{content.path()}};
  std::vector<std::string> errors;
};

TEST_F(AudioAssetsTest, WavLoadsOnceAndIsShared) {
  // 11025 frames at 22050 Hz last 0.5 s.
  rubout_test::WriteToneWav(content.path() / "sounds/tone.wav", 11025);
  auto clip = Load("sounds/tone.wav");
  ASSERT_NE(clip, nullptr) << Errors();
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_NEAR(clip->Length(), 0.5, 1e-9);
  // Comparing shared pointers compares addresses, so an equal copy would fail.
  EXPECT_EQ(Load("sounds/tone.wav"), clip);
}

TEST_F(AudioAssetsTest, FileWithoutPlayableSoundIsAnErrorWithItsReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The silence bytes contain NULs, so their length is given; without it the string would end at
  // the first one.
  const Case cases[] = {
      {"text", "not a sound", "not a Waveform file"},
      {"empty", "", "cannot load clip"},
      {"silence",
       std::string(
           "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0",
           44),
       "holds no sound"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("sounds/") + c.name + ".wav";
    content.Write(path, c.bytes);
    EXPECT_EQ(Load(path), nullptr) << c.name;
    EXPECT_NE(Errors().find(path + ": "), std::string::npos) << c.name << "\n" << Errors();
    EXPECT_NE(Errors().find(c.reason), std::string::npos) << c.name << "\n" << Errors();
  }
}

}  // namespace
