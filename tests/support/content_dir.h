#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/support/temp_dir.h"

namespace rubout_test {

// A temporary content folder that tests fill with the files they load.
class ContentDir {
 public:
  const std::filesystem::path& path() const { return dir_.path(); }

  void Write(const std::string& contentPath, const std::string& text) const {
    const std::filesystem::path file = dir_.path() / contentPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // A PNG of one colour; `opaqueColumns` > 0 keeps only that many left columns at `rgba`'s alpha
  // and makes the rest clear.
  void WritePng(const std::string& contentPath, int width, int height, std::array<uint8_t, 4> rgba,
                int opaqueColumns = 0) const {
    engine::Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool solid = opaqueColumns <= 0 || x < opaqueColumns;
        image.rgba.insert(image.rgba.end(), {rgba[0], rgba[1], rgba[2], solid ? rgba[3] : uint8_t{0}});
      }
    const std::filesystem::path file = dir_.path() / contentPath;
    std::filesystem::create_directories(file.parent_path());
    image.SavePng(file);
  }

 private:
  TempDir dir_{"content"};
};

}  // namespace rubout_test
