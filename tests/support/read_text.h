#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rubout_test {

// The whole of a file a test wrote or a run left behind, as it stands; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace rubout_test
