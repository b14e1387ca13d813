/*
 * Checks how a font turns strings into bitmaps and how a text component keeps its bitmap in step
 * with its string and font. Sizes and inked columns are compared with each other instead of with
 * stored pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

// Counts the columns with at least one pixel of alpha above 128, so blank space and faint glyph
// edges add nothing.
int InkedColumns(const engine::TextBitmap& b) {
  int n = 0;
  for (int x = 0; x < b.width; ++x) {
    for (int y = 0; y < b.height; ++y) {
      // Four bytes per pixel, row by row, alpha last: in a bitmap 10 wide, pixel (2, 1) has its
      // alpha at (10 + 2) * 4 + 3 = 51.
      if (b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] > 128) {
        ++n;
        break;
      }
    }
  }
  return n;
}

TEST(FontTest, DejaVuRendersWhiteGlyphsWithCoverageInAlpha) {
  auto font = engine::Font::Load(engine::Font::kDefaultPath, 40);
  ASSERT_TRUE(font);
  EXPECT_EQ(engine::Font::Load(engine::Font::kDefaultPath, 40), font);  // shared
  auto one = font->Render(" 1", 0, engine::HorizontalAlign::Left);
  auto twelve = font->Render(" 12", 0, engine::HorizontalAlign::Left);
  ASSERT_FALSE(one.empty());
  EXPECT_GT(twelve.width, one.width);
  EXPECT_GT(InkedColumns(twelve), InkedColumns(one));
  EXPECT_GE(one.height, 40);
  EXPECT_TRUE(font->Render("", 0, engine::HorizontalAlign::Left).empty());
}

TEST(FontTest, WrapsAtTheWidthAndAtLineBreaks) {
  auto font = engine::Font::Load(engine::Font::kDefaultPath, 30);
  ASSERT_TRUE(font);
  auto line = font->Render("Erase the lid", 0, engine::HorizontalAlign::Left);
  // Half the one-line width forces at least one break; a width of 0, as in the other calls, means
  // no wrapping.
  auto wrapped = font->Render("Erase the lid", line.width / 2, engine::HorizontalAlign::Left);
  auto broken = font->Render("Erase\nthe lid", 0, engine::HorizontalAlign::Left);
  EXPECT_LE(wrapped.width, line.width / 2 + 1);
  EXPECT_GE(wrapped.height, 2 * font->lineHeight() - 2);
  EXPECT_GE(broken.height, 2 * font->lineHeight() - 2);
}

TEST(FontTest, AMissingFontIsAnErrorNamingTheFile) {
  engine::LogCapture log;
  EXPECT_FALSE(engine::Font::Load("/nonexistent/Font.ttf", 20));
  EXPECT_TRUE(log.Contains("/nonexistent/Font.ttf", engine::LogLevel::Error));
}

TEST(TextTest, RerendersWhenTheTextChangesAndAMissingFontLogsOnce) {
  engine::Runtime rt;
  auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
  auto* go = rt.scene().CreateGameObject("Label", canvas);
  rubout_test::PlaceBox(go, {0, 0, 600, 100});
  auto* text = go->AddComponent<engine::Text>();
  EXPECT_TRUE(text->bitmap().empty());
  text->SetText(" 1");
  int w1 = text->bitmap().width;
  text->SetText(" 12");
  EXPECT_GT(text->bitmap().width, w1);
  text->SetText("");
  EXPECT_TRUE(text->bitmap().empty());

  engine::LogCapture log;
  text->SetFontPath("/nonexistent/Font.ttf");
  text->SetText("x");
  // The text differs on each round, which asks for a new bitmap, yet the failed load must be
  // logged once for the path and not once per text.
  for (int i = 0; i < 3; ++i) {
    text->SetText(std::string(static_cast<size_t>(i) + 1, 'x'));
    EXPECT_TRUE(text->bitmap().empty());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
