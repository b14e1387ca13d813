#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// RGBA8 pixels, bottom row first (GL's order), as read back from a texture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  std::array<uint8_t, 4> At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }

  // Writes a PNG (top row first, as viewers expect) through a temporary file renamed into place,
  // so a failed write never leaves half a file where a good one was. Every write, flush and close
  // is checked; an existing target that is not a regular file is left alone. Errors are logged
  // with the reason.
  bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace engine
