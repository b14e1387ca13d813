/*
 * Creates GL textures from pixels, PNG files or nothing, and render targets that can be drawn to
 * and read back. The creating functions check the size first, then construct the object and call
 * Allocate for its storage, returning null with a logged error if a step fails. LoadPng decodes
 * and flips a picture and passes it to FromPixels, which also keeps the bytes for GetPixel; blank
 * textures and render targets keep no such copy. Rows run bottom first throughout.
 */
#include "engine/render/texture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

void DeleteTexture(unsigned id) { glDeleteTextures(1, &id); }
void DeleteFramebuffer(unsigned id) { glDeleteFramebuffers(1, &id); }

GLint GlFilter(FilterMode filter) { return filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, FilterMode filter, std::string name)
    : width_(width), height_(height), format_(format), filter_(filter), name_(std::move(name)) {}

int Texture::MaxSize() {
  // Without a context the limit is 0.
  if (!GlContext::Alive()) return 0;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// Must pass before Allocate runs, which makes GL calls without testing for a context or a valid
// size.
bool Texture::CheckSize(int width, int height, const std::string& what) {
  if (!GlContext::Alive()) {
    Log::Error("Cannot create texture " + what + ": no graphics context");
    return false;
  }
  const int max = MaxSize();
  if (width <= 0 || height <= 0 || width > max || height > max) {
    Log::Error("Cannot create texture " + what + ": size " + std::to_string(width) + " x " +
               std::to_string(height) + " is outside 1.." + std::to_string(max));
    return false;
  }
  return true;
}

bool Texture::Allocate(const void* rgba) {
  // Clears errors left by earlier GL calls, so that the check at the end does not blame this
  // texture for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  // Owned before the storage is requested, so the failure path can release it by a reset.
  texture_ = GlObject(id, DeleteTexture);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // `rgba` is not used for R8, whose contents start undefined; RenderTexture clears its storage
  // after this. A null `rgba` leaves RGBA8 undefined in the same way.
  if (format_ == TextureFormat::R8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // GL's default minifying filter expects mipmaps. With only level 0 present the texture would be
  // incomplete and could not be sampled properly, so this must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilter(filter_));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GlFilter(filter_));
  glBindTexture(GL_TEXTURE_2D, 0);
  // Running out of memory shows only in the error flag, as glTexImage2D returns nothing.
  if (glGetError() == GL_OUT_OF_MEMORY) {
    Log::Error("Cannot create texture " + name_ + ": out of graphics memory");
    texture_.Reset();
    return false;
  }
  return true;
}

void Texture::SetFilter(FilterMode filter) {
  // Remembered even when there is no texture or context to apply it to.
  filter_ = filter;
  if (!texture_ || !GlContext::Alive()) return;
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GlFilter(filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GlFilter(filter));
  glBindTexture(GL_TEXTURE_2D, 0);
}

Color Texture::GetPixel(int x, int y) const {
  // Textures without a CPU copy and points outside both read as clear.
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Four bytes per pixel, row by row: in a texture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2)
  // * 4 = 24.
  const uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                             std::string name, FilterMode filter) {
  if (!CheckSize(width, height, name)) return nullptr;
  // The size must match exactly, since GL reads this many bytes from the pointer without knowing
  // the span's length. Widening before multiplying keeps large products from overflowing int.
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Cannot create texture " + name + ": " + std::to_string(rgba.size()) + " bytes given for " +
               std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels");
    return nullptr;
  }
  std::shared_ptr<Texture> texture(new Texture(width, height, TextureFormat::RGBA8, filter, std::move(name)));
  if (!texture->Allocate(rgba.data())) return nullptr;
  // Copied only after the upload succeeded; the caller's span need not outlive this call.
  texture->pixels_.assign(rgba.begin(), rgba.end());
  return texture;
}

std::shared_ptr<Texture> Texture::CreateBlank(int width, int height, FilterMode filter) {
  if (!CheckSize(width, height, "blank")) return nullptr;
  std::shared_ptr<Texture> texture(new Texture(width, height, TextureFormat::RGBA8, filter, "blank"));
  // Null would leave the contents undefined, so zeros are uploaded to make the texture transparent
  // black. They are not stored in `pixels_`.
  std::vector<uint8_t> zeros(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  if (!texture->Allocate(zeros.data())) return nullptr;
  return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, FilterMode filter) {
  std::string reason;
  std::optional<std::string> read = ReadRegularFile(file, kMediaFileLimit, reason);
  if (!read) {
    Log::Error("Cannot load texture " + file.string() + ": " + reason);
    return nullptr;
  }
  const std::string& bytes = *read;
  // The decoder takes the length as an int, so a larger size must be refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error("Cannot load texture " + file.string() + ": the file is empty or too large");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not needed.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("Cannot load texture " + file.string() + ": " + stbi_failure_reason());
    return nullptr;
  }
  // PNG rows come top first; GL wants the bottom row first.
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> rgba(stride * static_cast<size_t>(h));
  // With three rows, row 0 is filled from decoded row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(y) * stride, data + static_cast<size_t>(h - 1 - y) * stride,
                stride);
  // The decoder's buffer is ours to free, and the flipped copy no longer needs it.
  stbi_image_free(data);
  return FromPixels(w, h, rgba, file.string(), filter);
}

RenderTexture::RenderTexture(int width, int height, TextureFormat format, FilterMode filter)
    : Texture(width, height, format, filter, "render texture") {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, TextureFormat format,
                                                     FilterMode filter) {
  if (!CheckSize(width, height, "render texture")) return nullptr;
  std::shared_ptr<RenderTexture> rt(new RenderTexture(width, height, format, filter));
  if (!rt->Allocate(nullptr)) return nullptr;
  // Remembered so that creating a target in the middle of drawing does not leave later draws going
  // into it.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  // Owned at once, so the return on an incomplete framebuffer deletes it along with the texture.
  rt->framebuffer_ = GlObject(fbo, DeleteFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->Id(), 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // A new target starts cleared, never with whatever the driver's memory held.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Restored before the status is acted on, so success and failure both leave the earlier
  // framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Cannot create render texture " + std::to_string(width) + " x " + std::to_string(height) +
               ": framebuffer incomplete");
    return nullptr;
  }
  return rt;
}

// Copies the target back to the CPU as RGBA bytes, bottom row first. The image stays empty when
// there is no framebuffer or no context.
Image RenderTexture::ReadPixels() const {
  Image image;
  if (!framebuffer_ || !GlContext::Alive()) return image;
  image.width = width_;
  image.height = height_;
  image.rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  GLint previous = 0;
  // Only the read binding is changed and put back, so the current draw target is not disturbed.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Asking for RGBA works for R8 targets too: GL fills green and blue with 0 and alpha with 255.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return image;
}

}  // namespace engine
