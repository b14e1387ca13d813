#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_context.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureFormat { R8, RGBA8 };

// A 2D GL texture. Rows are bottom first: uv (0, 0) is the lower-left corner of the picture.
// Textures made from pixels keep a CPU copy so sprites can trace outlines from alpha.
class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null with an error naming the file when it is missing, unreadable or not a PNG.
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file,
                                          FilterMode filter = FilterMode::Bilinear);
  // rgba holds width * height * 4 bytes, bottom row first.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                             std::string name = "pixels",
                                             FilterMode filter = FilterMode::Bilinear);
  // Fully transparent RGBA8, no CPU copy.
  static std::shared_ptr<Texture> CreateBlank(int width, int height,
                                              FilterMode filter = FilterMode::Bilinear);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  TextureFormat Format() const { return format_; }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode filter);
  const std::string& Name() const { return name_; }
  unsigned Id() const { return texture_.id(); }

  bool IsReadable() const { return !pixels_.empty(); }
  // The CPU copy (RGBA8, bottom row first); empty when the texture is not readable.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Clear colour when the texture is not readable or the point lies outside.
  Color GetPixel(int x, int y) const;

  // Largest side the device accepts; textures beyond it are refused with an error.
  static int MaxSize();

 protected:
  Texture(int width, int height, TextureFormat format, FilterMode filter, std::string name);
  bool Allocate(const void* rgba);

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  FilterMode filter_ = FilterMode::Bilinear;
  std::string name_;
  GlObject texture_;
  std::vector<uint8_t> pixels_;

  static bool CheckSize(int width, int height, const std::string& what);
};

}  // namespace engine
