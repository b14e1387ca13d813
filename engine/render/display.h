#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/letterbox.h"
#include "engine/render/render_texture.h"

struct SDL_Window;

namespace engine {

struct DisplayOptions {
  // Offscreen surface and no visible window (tests, --headless).
  bool headless = false;
  // Headless only: the logical screen's framebuffer is scaled by this (0.05..4) to save fill time.
  float headless_scale = 1;
  // Starting size of a visible window, in window points.
  int window_width = 450;
  int window_height = 975;
  std::string title = "Rubout";
};

// The window (or offscreen surface) and its OpenGL 3.3 core context. Everything is drawn into the
// logical screen, a 1080 x 2340 framebuffer, which `Present` fits letterboxed into the window.
// One display exists at a time.
class Display {
 public:
  static constexpr int kLogicalWidth = 1080;
  static constexpr int kLogicalHeight = 2340;

  // Null with an error line when video, the window or the context cannot be had.
  static std::unique_ptr<Display> Create(const DisplayOptions& options = {});
  static Display* Current();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool IsHeadless() const { return headless_; }
  // Framebuffer pixels per logical pixel of the logical screen.
  float Scale() const { return scale_; }
  // A length in logical pixels as framebuffer pixels, at least 1. Screen-sized textures use it
  // so that they match the screen's resolution; with no display open the length is kept.
  static int ScreenPixels(float logicalPixels);
  // The logical screen's framebuffer.
  const std::shared_ptr<RenderTexture>& Screen() const { return screen_; }
  std::string RendererString() const;
  std::string VersionString() const;

  // Letterbox of the logical screen in the window's drawable area, as of now.
  Letterbox CurrentLetterbox() const;
  // A pointer position in window points (SDL mouse coordinates) -> logical pixels, origin bottom-left.
  Vec2 WindowToLogical(Vec2 window_point) const;
  // A touch position as 0..1 fractions of the window -> logical pixels.
  Vec2 NormalizedToLogical(Vec2 normalized) const;

  // Copies the logical screen into the window, bars black, and swaps.
  void Present();
  // The logical screen as it was last drawn, to a PNG.
  bool Screenshot(const std::filesystem::path& file) const;

  SDL_Window* Window() const { return window_; }

 private:
  Display() = default;

  bool headless_ = false;
  float scale_ = 1;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::shared_ptr<RenderTexture> screen_;
};

}  // namespace engine
