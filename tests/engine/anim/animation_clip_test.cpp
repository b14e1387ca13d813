/*
 * Checks animation curves and the clips read from JSON, without running a scene. Curves are built
 * from time and value pairs and sampled directly. Clips are parsed from text or loaded from a
 * file, then asked for their name, length, wrap mode and curve values. Malformed clips must be
 * refused with a single error line that names both the file and the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "tests/support/param_name.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::WrapMode;

struct SampleCase {
  float time;
  float expected;
};

TEST(AnimationCurveTest, LinearBetweenKeysHeldOutsideAndSteppedAtSharedTimes) {
  // 0 -> 10 over the first second, a step down to 2 at t=1, then up to 4 at t=3.
  AnimationCurve curve({{0, 0}, {1, 10}, {1, 2}, {3, 4}});
  // Two keys at t=1 make a step: just before it the first key's 10 is still being approached (9.99
  // at 0.999), and exactly on it the later key's 2 holds. At t=2, halfway from 2 to 4, the value
  // is 3. Times before the first key or after the last one hold the end values.
  const SampleCase cases[] = {
      {-1, 0}, {0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {0.999f, 9.99f}, {1, 2}, {2, 3}, {3, 4}, {10, 4},
  };
  for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f) << "t=" << c.time;
}

TEST(AnimationCurveTest, AddedKeysAreKeptInTimeOrder) {
  AnimationCurve curve;
  // The keys go in as 2, 0, 1. Sampling at 1.5 gives 15 only if they are sorted into 0, 1, 2, and
  // the duration is the time of the last key after sorting.
  curve.AddKey(2, 20);
  curve.AddKey(0, 0);
  curve.AddKey(1, 10);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15);
  EXPECT_FLOAT_EQ(curve.Duration(), 2);
}

TEST(AnimationClipTest, FileGivesNameLengthWrapModeAndCurves) {
  auto clip = AnimationClip::Parse(R"({
      // comments are allowed
      "name": "Open", "wrapMode": "clampForever",
      "curves": [
        {"path": "", "property": "localScale.x", "keys": [[0, 0.5], [0.5, 1]]},
        {"path": "Icon", "property": "active", "keys": [[0, false], [0.25, true]]},
        {"path": "Icon", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.75, 1]]}
      ]})",
                                   "open.json");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Open");
  EXPECT_EQ(clip->wrapMode(), WrapMode::ClampForever);
  EXPECT_FLOAT_EQ(clip->length(), 0.75f);  // the last key of any curve
  ASSERT_EQ(clip->curves().size(), 3u);
  EXPECT_EQ(clip->curves()[1].path, "Icon");
  EXPECT_EQ(clip->curves()[1].property, AnimatedProperty::Active);
  // Booleans become the numbers 0 and 1, so after the key at 0.25 the value is 1. The scale curve
  // at 0.25 is halfway from 0.5 to 1, hence 0.75.
  EXPECT_FLOAT_EQ(clip->curves()[1].EvaluateNumber(0.3f), 1);
  EXPECT_FLOAT_EQ(clip->curves()[0].EvaluateNumber(0.25f), 0.75f);
}

TEST(AnimationClipTest, ExplicitLengthAndNameFromTheFile) {
  rubout_test::TempDir dir;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the clip is loaded. The JSON has no name, so the clip takes the file's stem, and the given
  // length of 2 outlasts the last key at 1.
  std::ofstream(dir / "blink.json") << R"({"length": 2, "wrapMode": "loop",
      "curves": [{"property": "localRotation", "keys": [[0, 0], [1, 90]]}]})";
  auto clip = AnimationClip::LoadFile(dir / "blink.json");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "blink");
  EXPECT_FLOAT_EQ(clip->length(), 2);
  EXPECT_EQ(clip->wrapMode(), WrapMode::Loop);
}

struct BadClip {
  const char* text;
  const char* field;  // what the error line must name
};

class BadClipTest : public testing::TestWithParam<BadClip> {};

TEST_P(BadClipTest, IsRefusedWithTheFileAndField) {
  // The capture must exist before Parse runs in order to catch its error. The count of exactly one
  // also rules out follow-on errors for the same clip.
  engine::LogCapture log;
  EXPECT_FALSE(AnimationClip::Parse(GetParam().text, "content/anim/bad.json"));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  const std::string line = log.Entries().back().text;
  EXPECT_NE(line.find("content/anim/bad.json"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().field), std::string::npos) << line;
}

// The misspelt "lenght" is deliberate: an unknown key is an error, not ignored. Keys out of time
// order are refused in a file, although AddKey sorts them. Two cases name the same field, so the
// index is passed along with it, since test names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    testing::Values(
        BadClip{R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})", "curves[0].property"},
        BadClip{R"({"curves": [{"property": "active", "keys": [[1, 1], [0, 0]]}]})", "curves[0].keys[1][0]"},
        BadClip{R"({"curves": [{"property": "active", "keys": [[0, "x"]]}]})", "curves[0].keys[0][1]"},
        BadClip{R"({"curves": [{"property": "active", "keys": []}]})", "curves[0].keys"},
        BadClip{R"({"wrapMode": "pingpong"})", "wrapMode"}, BadClip{R"({"name": "a", "name": "b"})", "name"},
        BadClip{R"({"lenght": 1})", "lenght"},
        BadClip{R"({"curves": [{"property": "image.sprite", "keys": [[0, "a.png"]]}]})",
                "curves[0].keys[0][1]"},
        BadClip{R"({"length": -1})", "length"}, BadClip{R"({"curves": )", "not valid JSON"}),
    [](const auto& info) { return rubout_test::ParamName(info.param.field, info.index); });

}  // namespace
