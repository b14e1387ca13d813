/*
 * Checks which addresses may be opened and that light haptic impacts are counted and logged.
 * Launching is off in tests, so an accepted address shows up in a recorded list instead of a
 * browser. That list and the impact count are shared static state, which is why the tests clear
 * them around their work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/haptics.h"
#include "engine/device/url.h"

namespace {

using engine::Url;

TEST(Url, OnlyHttpAndHttpsAddressesAreOpenedAndHeadlessRunsRecordThem) {
  struct Case {
    std::string url;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://play.example.org/store/apps/details?id=org.rubout.game", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org\n--flag", false},
      {"  https://example.org", false},
      {"", false},
      {"https://" + std::string(3000, 'a'), false},
  };
  ASSERT_FALSE(Url::LaunchEnabled()) << "tests must never launch a browser";
  for (const Case& c : cases) {
    // The last address is 3008 characters long, so the trace keeps just the first 80.
    SCOPED_TRACE(c.url.substr(0, 80));
    // Without this, an address recorded by the previous case would still be listed and break the
    // comparison.
    Url::ClearRecorded();
    engine::LogCapture capture;
    EXPECT_EQ(Url::Open(c.url), c.opens);
    if (c.opens) {
      EXPECT_EQ(Url::Recorded(), std::vector<std::string>{c.url});
    } else {
      EXPECT_TRUE(Url::Recorded().empty());
      EXPECT_TRUE(capture.Contains("open URL refused", engine::LogLevel::Error));
    }
  }
  Url::ClearRecorded();
}

TEST(Haptics, EachLightImpactIsCountedAndLogged) {
  engine::Haptics::ResetCount();
  engine::LogCapture capture;
  engine::Haptics::LightImpact();
  engine::Haptics::LightImpact();
  EXPECT_EQ(engine::Haptics::LightImpactCount(), 2);
  EXPECT_EQ(capture.Count(engine::LogLevel::Info), 2);
  engine::Haptics::ResetCount();
}

}  // namespace
