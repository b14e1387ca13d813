// Leaving out the passes whose target already holds what they would draw changes no pixel: the
// same full-size headless run of a level makes the same screenshot with every pass run every frame
// and with the idle ones left out.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "tests/e2e/replay.h"
#include "tests/support/temp_dir.h"

namespace {

using rubout_test::Replay;

struct ShotCase {
  const char* name;
  int index;  // in the level order
  const char* level;
  const char* script;
  std::int64_t frames;  // the level starts at frame 2 of a run
};

std::vector<unsigned char> Pixels(const std::filesystem::path& file, int& width, int& height) {
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    ADD_FAILURE() << file << ": " << stbi_failure_reason();
    return {};
  }
  std::vector<unsigned char> out(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return out;
}

class UnchangedPassesTest : public testing::TestWithParam<ShotCase> {};

TEST_P(UnchangedPassesTest, ScreenshotIsTheSameWithAndWithoutLeavingPassesOut) {
  const ShotCase& c = GetParam();
  rubout_test::TempDir dir{"unchanged-passes"};
  // Runs the case and returns the draw calls it issued.
  auto shoot = [&](bool skip, const std::filesystem::path& file) {
    engine::RenderSystem::SetSkipUnchangedPasses(skip);
    Replay replay;
    replay.StartAt(c.index);
    replay.OnLevel(c.level, c.script);
    const std::uint64_t before = engine::Graphics::DrawCount();
    const bool ran = replay.Run(c.frames, file.string());
    engine::RenderSystem::SetSkipUnchangedPasses(true);
    EXPECT_TRUE(ran) << replay.failure;
    return engine::Graphics::DrawCount() - before;
  };
  const auto everyPass = dir.path() / "every_pass.png";
  const auto leftOut = dir.path() / "left_out.png";
  const std::uint64_t everyPassDraws = shoot(false, everyPass);
  const std::uint64_t leftOutDraws = shoot(true, leftOut);
  EXPECT_LT(leftOutDraws, everyPassDraws) << "no pass was left out";

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const auto a = Pixels(everyPass, w1, h1);
  const auto b = Pixels(leftOut, w2, h2);
  ASSERT_EQ(w1, 1080);
  ASSERT_EQ(h1, 2340);
  ASSERT_EQ(w2, w1);
  ASSERT_EQ(h2, h1);
  ASSERT_EQ(a.size(), b.size());
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) ++differing;
  }
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, UnchangedPassesTest,
    testing::Values(ShotCase{"level_01_mid_stroke", 0, "Level01", "level_01_win.json", 92},
                    ShotCase{"level_03_mid_stroke", 2, "Level03", "level_03_win.json", 47},
                    ShotCase{"level_03_after_the_cut", 2, "Level03", "level_03_win.json", 122},
                    ShotCase{"level_13_water_pouring", 12, "Level13", "level_13_win.json", 102}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
