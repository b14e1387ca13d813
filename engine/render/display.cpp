#include "engine/render/display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

Display* g_current = nullptr;

// Measured on full-size headless runs (see the README): more than eight threads buy nothing, and
// one core is left to the main thread so that they do not pre-empt it.
constexpr unsigned kMaxHeadlessRasterThreads = 8;

std::string HeadlessRasterThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned threads = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxHeadlessRasterThreads);
  return std::to_string(threads);
}

std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// The GL driver is unloaded when video shuts down, and its few start-up allocations are then
// reported as leaks from an unknown module that no suppression can name. Keeping the driver's
// libraries mapped until exit lets the leak checker attribute (and the suppressions skip) them.
int PinIfDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name == nullptr || *name == '\0') return 0;
  static const char* const kDriverParts[] = {"/dri/", "libEGL", "libGL", "glapi", "gallium"};
  for (const char* part : kDriverParts) {
    if (std::strstr(name, part) != nullptr) {
      dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  }
  return 0;
}

int ScaledPixels(float logicalPixels, float scale) {
  return std::max(1, static_cast<int>(std::lround(logicalPixels * scale)));
}

// The usable area (without panels and docks) of the display the window opens on, the first one,
// where it is centred; false when the video driver cannot tell.
bool UsableArea(int& width, int& height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
  width = usable.w;
  height = usable.h;
  return true;
}

// A window larger than the screen opens with its edges cut off: shrink it, shape kept, to fit
// `width` x `height` (the frame the window manager adds included).
void FitWindow(int& w, int& h, int width, int height) {
  const double scale = std::min({1.0, static_cast<double>(width) / w, static_cast<double>(height) / h});
  w = std::max(1, static_cast<int>(std::floor(w * scale)));
  h = std::max(1, static_cast<int>(std::floor(h * scale)));
}

}  // namespace

Display* Display::Current() { return g_current; }

int Display::ScreenPixels(float logicalPixels) {
  return ScaledPixels(logicalPixels, g_current ? g_current->scale_ : 1.0f);
}

std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
  if (g_current != nullptr) {
    Log::Error("Cannot open a display: one is already open");
    return nullptr;
  }
  if (options.headless && !(options.headless_scale >= 0.05f && options.headless_scale <= 4.0f)) {
    Log::Error("Cannot open a display: headless scale must be within 0.05..4");
    return nullptr;
  }
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The software rasteriser starts a thread per core by default, and they pre-empt the main
    // thread (the physics step among it) on a busy machine; a user's own setting is kept.
    setenv("LP_NUM_THREADS", HeadlessRasterThreads().c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot open a display: video start-up failed: ") + SDL_GetError());
    return nullptr;
  }

  std::unique_ptr<Display> display(new Display());
  const char* driver = SDL_GetCurrentVideoDriver();
  display->headless_ = options.headless || (driver != nullptr && std::string(driver) == "offscreen");
  display->scale_ = display->headless_ ? options.headless_scale : 1.0f;
  const int fb_width = ScaledPixels(kLogicalWidth, display->scale_);
  const int fb_height = ScaledPixels(kLogicalHeight, display->scale_);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  int w = options.window_width, h = options.window_height;
  if (display->headless_) {
    flags |= SDL_WINDOW_HIDDEN;
    w = fb_width;
    h = fb_height;
  } else {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  }
  w = std::max(1, w);
  h = std::max(1, h);
  int usableW = 0, usableH = 0;
  const bool fit = !display->headless_ && UsableArea(usableW, usableH);
  if (fit) FitWindow(w, h, usableW, usableH);
  display->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (display->window_ == nullptr) {
    Log::Error(std::string("Cannot open a display: no window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (fit) {
    // The frame is known only once the window exists (and not at all without a window manager).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(display->window_, &top, &left, &bottom, &right) == 0 &&
        (h + top + bottom > usableH || w + left + right > usableW)) {
      FitWindow(w, h, usableW - left - right, usableH - top - bottom);
      SDL_SetWindowSize(display->window_, w, h);
      SDL_SetWindowPosition(display->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  if (!display->headless_) {
    int shownW = 0, shownH = 0;
    SDL_GetWindowSize(display->window_, &shownW, &shownH);
    Log::Info("Display: window " + std::to_string(shownW) + " x " + std::to_string(shownH) +
              (fit ? " in a usable area of " + std::to_string(usableW) + " x " + std::to_string(usableH)
                   : std::string(" (usable area unknown)")));
  }
  display->context_ = SDL_GL_CreateContext(display->window_);
  if (display->context_ == nullptr) {
    Log::Error(std::string("Cannot open a display: no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(display->window_);
    display->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    Log::Error("Cannot open a display: OpenGL " + std::to_string(epoxy_gl_version()) + " is below 3.3");
    SDL_GL_DeleteContext(display->context_);
    SDL_DestroyWindow(display->window_);
    display->context_ = nullptr;
    display->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  static const bool pinned = (dl_iterate_phdr(PinIfDriver, nullptr), true);
  (void)pinned;
  SDL_GL_SetSwapInterval(display->headless_ ? 0 : 1);
  GlContext::Begin();
  g_current = display.get();

  display->screen_ = RenderTexture::Create(fb_width, fb_height, TextureFormat::RGBA8, FilterMode::Bilinear);
  if (!display->screen_) {
    Log::Error("Cannot open a display: no logical screen framebuffer");
    return nullptr;  // the destructor tears the context down
  }
  Log::Info("Display: " + display->RendererString() + ", OpenGL " + display->VersionString());
  return display;
}

Display::~Display() {
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, context_);
    screen_.reset();
    GlContext::End();
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (g_current == this) g_current = nullptr;
}

std::string Display::RendererString() const { return GlString(GL_RENDERER); }
std::string Display::VersionString() const { return GlString(GL_VERSION); }

Letterbox Display::CurrentLetterbox() const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return Letterbox(dw, dh, kLogicalWidth, kLogicalHeight);
}

Vec2 Display::WindowToLogical(Vec2 window_point) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // High-density screens report pointer positions in points, not drawable pixels.
  const float kx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  const float ky = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  return Letterbox(dw, dh, kLogicalWidth, kLogicalHeight)
      .WindowToLogical({window_point.x * kx, window_point.y * ky});
}

Vec2 Display::NormalizedToLogical(Vec2 normalized) const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return Letterbox(dw, dh, kLogicalWidth, kLogicalHeight)
      .WindowToLogical({normalized.x * static_cast<float>(dw), normalized.y * static_cast<float>(dh)});
}

void Display::Present() {
  const Letterbox box = CurrentLetterbox();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  glViewport(0, 0, dw, dh);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->Framebuffer());
  const GLint x0 = static_cast<GLint>(box.viewport.x), y0 = static_cast<GLint>(box.viewport.y);
  glBlitFramebuffer(0, 0, screen_->Width(), screen_->Height(), x0, y0,
                    x0 + static_cast<GLint>(box.viewport.width), y0 + static_cast<GLint>(box.viewport.height),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
}

bool Display::Screenshot(const std::filesystem::path& file) const {
  return screen_->ReadPixels().SavePng(file);
}

}  // namespace engine
