#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

class Texture;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label: UTF-8 text in a TrueType font (DejaVu Sans unless set), wrapped to the
// rectangle's width and placed in it by its alignment. Text that does not fit runs over.
class Text : public Graphic {
 public:
  std::string TypeName() const override { return "Text"; }

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  const std::filesystem::path& fontPath() const { return fontPath_; }
  void SetFontPath(std::filesystem::path path);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor value);

  // The text as drawn, white with coverage in alpha (the colour tints it).
  const TextBitmap& bitmap();
  // Where the text is drawn, in the rectangle's local space (it may run over the rectangle);
  // empty when there is nothing to draw.
  Rect drawnRect();
  // The width of the text on one line, unwrapped; 0 when empty or when the font cannot be had.
  int preferredWidth() const;
  void Draw(UiDrawList& list, float alpha) override;

 private:
  friend void RegisterUiTypes();
  void Refresh();

  std::string text_;
  std::filesystem::path fontPath_ = Font::kDefaultPath;
  int fontSize_ = 48;
  TextAnchor alignment_ = TextAnchor::UpperLeft;

  TextBitmap bitmap_;
  std::shared_ptr<Texture> texture_;
  std::uint64_t textureGeneration_ = 0;
  bool dirty_ = true;
  int renderedWidth_ = -1;
  bool fontFailed_ = false;
  // Measured once per text, font and size: a layout asks every frame, and nothing holds the font
  // open between frames.
  mutable int preferredWidth_ = -1;
};

}  // namespace engine
