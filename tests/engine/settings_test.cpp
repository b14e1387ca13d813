/*
 * Loads the shipped settings file, then a series of broken ones, and checks that each error names
 * the file and the field while the defaults stay in force.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/settings.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Settings, ShippedFileLoadsWithoutError) {
  app::SettingsResult r = app::LoadSettings(std::string(RUBOUT_TEST_SOURCE_DIR) + "/content/settings.json");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.settings.layers.at("Water"), 4);
  EXPECT_EQ(r.settings.pingAddress, "127.0.0.1");
  EXPECT_EQ(r.settings.storeHost, "store.rubout.example");
}

TEST(Settings, BadFieldNamesFileAndFieldAndKeepsDefaults) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Some numbers are chosen to catch narrowing. 4294967300 is 2^32 + 4 and would become layer 4, a
  // valid one, if cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would turn into -1 as a
  // signed value.
  const Case cases[] = {
      {"{\"headlessFrames\": \"many\"}", "field 'headlessFrames'"},
      {"{\"layers\": {\"Water\": 40}}", "field 'layers.Water'"},
      {"{\"fixedDeltaTime\": 0}", "field 'fixedDeltaTime'"},
      {"{\"seed\": -3}", "field 'seed'"},
      {"{\"storeHost\": 7}", "field 'storeHost'"},
      {"[1, 2", "settings.json"},
      // Numbers out of their range would make the game play wrong, not fail.
      {"{\"fixedDeltaTime\": 1e30}", "field 'fixedDeltaTime'"},
      {"{\"fixedDeltaTime\": 0.0001}", "field 'fixedDeltaTime'"},
      {"{\"targetFrameRate\": -5}", "field 'targetFrameRate'"},
      {"{\"headlessFrames\": -1}", "field 'headlessFrames'"},
      {"{\"headlessFrames\": 18446744073709551615}", "field 'headlessFrames'"},
      {"{\"window\": {\"width\": 0}}", "field 'window.width'"},
      {"{\"window\": {\"height\": 100000}}", "field 'window.height'"},
      {"{\"layers\": {\"Water\": 4294967300}}", "field 'layers.Water'"},
      {"{\"fixedDeltaTime\": 0.02, \"fixedDeltaTime\": 0.5}", "field 'fixedDeltaTime': duplicate key"},
  };
  rubout_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = (dir / "settings.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Opening it also truncates the previous case's text.
    std::ofstream(path) << c.text;
    app::SettingsResult r = app::LoadSettings(path);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(path), std::string::npos);
    // 600 is the default, so a rejected headlessFrames value must not leak into the result.
    EXPECT_EQ(r.settings.headlessFrames, 600);
  }
}

}  // namespace
