#include "engine/render/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

bool Image::SavePng(const std::filesystem::path& file) const {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Cannot write PNG " + file.string() +
               ": the image is empty or its size does not match its pixels");
    return false;
  }
  std::filesystem::path partial = file;
  partial += ".partial";
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> top_first(rgba.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                top_first.data() + static_cast<size_t>(y) * stride);
  if (stbi_write_png(partial.c_str(), width, height, 4, top_first.data(), static_cast<int>(stride)) == 0) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    Log::Error("Cannot write PNG " + file.string() + ": the file could not be written");
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    Log::Error("Cannot write PNG " + file.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
