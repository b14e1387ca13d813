/*
 * Loads TrueType fonts through SDL2_ttf and turns UTF-8 text into RGBA bitmaps. Load keeps two
 * weak caches, one of open fonts by path and size and one of file bytes by path, so fonts and
 * bytes live only as long as someone uses them. Each Font owns its TTF handle and a share of the
 * bytes behind it; Render and LineWidth work on that handle.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace engine {
namespace {

bool EnsureTtf() {
  // Runs once per process, so a failed start is remembered and logged a single time.
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("text: SDL2_ttf cannot start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
  static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
  return cache;
}

std::map<std::string, std::weak_ptr<const std::string>>& FileBytes() {
  static std::map<std::string, std::weak_ptr<const std::string>> bytes;
  return bytes;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int pixelSize) {
  // Clamped before the key is made, so requests for 600 and 512 pixels share one font.
  int size = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(file.string(), size);
  if (auto cached = Cache()[key].lock()) return cached;
  if (!EnsureTtf()) return nullptr;
  // Read whole through the shared reader (no FIFO or device is opened by the library); the fonts
  // of one file share its bytes, which SDL2_ttf reads from for as long as a font is open.
  std::shared_ptr<const std::string> data = FileBytes()[file.string()].lock();
  if (!data) {
    std::string reason;
    std::optional<std::string> bytes = ReadRegularFile(file, kMediaFileLimit, reason);
    if (!bytes || bytes->size() > static_cast<size_t>(INT32_MAX)) {
      Log::Error(file.string() + ": cannot open font: " + (bytes ? "is too large" : reason));
      return nullptr;
    }
    data = std::make_shared<const std::string>(std::move(*bytes));
    FileBytes()[file.string()] = data;
  }
  // SDL wraps this memory without copying it, so the font must keep the bytes alive through data_.
  // The 1 passed to the open call hands rw over to SDL2_ttf, which closes it.
  SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!f) {
    Log::Error(file.string() + ": cannot open font: " + TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->path_ = file;
  font->size_ = size;
  font->font_ = f;
  font->data_ = std::move(data);
  Cache()[key] = font;
  return font;
}

Font::~Font() {
  // The destructor body runs before members are destroyed, so the font closes while data_ still
  // holds its bytes.
  if (font_) TTF_CloseFont(font_);
}

int Font::lineHeight() const { return font_ ? TTF_FontLineSkip(font_) : 0; }

int Font::LineWidth(std::string_view utf8) const {
  if (!font_ || utf8.empty()) return 0;
  std::string text(utf8);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextBitmap Font::Render(std::string_view utf8, int wrapWidth, HorizontalAlign align) const {
  TextBitmap out;
  if (!font_ || utf8.empty()) return out;
  std::string text(utf8);
  // An embedded NUL would silently cut the text short in the C interface.
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  if (text.empty()) return out;
  // Alignment is a setting of the TTF handle, which all users of this cached font share, so it is
  // set before each render.
  TTF_SetFontWrappedAlign(font_, align == HorizontalAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Color white{255, 255, 255, 255};
  // Wrapped rendering also honours '\n'; width 0 means no wrapping but line breaks.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!surface) {
    Log::Error(path_.string() + ": cannot render text: " + TTF_GetError());
    return out;
  }
  // RGBA32 means the byte order R, G, B, A on any endianness, which is the layout TextBitmap
  // promises.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    Log::Error(std::string("text: cannot convert rendered text: ") + SDL_GetError());
    return out;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // The surface pitch may exceed the packed row because of padding, so rows are copied singly. At
  // height 3, source row 0 lands in row 2 and source row 2 in row 0.
  size_t row = static_cast<size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    // SDL surfaces are top row first; textures here are bottom row first.
    std::memcpy(out.rgba.data() + static_cast<size_t>(out.height - 1 - y) * row,
                src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace engine
