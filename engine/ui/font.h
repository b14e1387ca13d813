#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

// Rendered text: white, coverage in alpha; RGBA8, bottom row first.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width == 0 || height == 0; }
};

// A TrueType font at one pixel size, through SDL2_ttf.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Shared per file and size; null with an error naming the file when it cannot be opened.
  // Sizes are held to 1..512 pixels.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, int pixelSize);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int pixelSize() const { return size_; }
  int lineHeight() const;

  // UTF-8 text; lines break at '\n' and, with a wrap width above 0, where a line would pass it.
  // Empty text gives an empty bitmap; so does a failure, which is logged.
  TextBitmap Render(std::string_view utf8, int wrapWidth, HorizontalAlign align) const;
  // The pixel width of the text set on one line (line breaks not considered); 0 on failure.
  int LineWidth(std::string_view utf8) const;

 private:
  Font() = default;

  std::filesystem::path path_;
  int size_ = 0;
  _TTF_Font* font_ = nullptr;
  // The file's bytes, read by the open font; released after it is closed.
  std::shared_ptr<const std::string> data_;
};

}  // namespace engine
