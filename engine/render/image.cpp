#include "engine/render/image.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/write_all.h"

namespace engine {
namespace {

// Why an existing `file` must not be replaced by a picture, or empty when it may.
std::string TargetProblem(const std::filesystem::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return "";
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return "is a directory";
  if (S_ISFIFO(info.st_mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a regular file";
  if (S_ISLNK(info.st_mode)) return "is a symbolic link, not a regular file";
  return "is not a regular file";
}

}  // namespace

bool Image::SavePng(const std::filesystem::path& file) const {
  auto fail = [&file](const std::string& why) {
    Log::Error("Cannot write PNG " + file.string() + ": " + why);
    return false;
  };
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return fail("the image is empty or its size does not match its pixels");
  }
  // The rename below would replace a FIFO, a device node or a link with a regular file.
  if (std::string problem = TargetProblem(file); !problem.empty()) return fail(problem);

  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> top_first(rgba.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                top_first.data() + static_cast<size_t>(y) * stride);
  // Encoded in memory: the library's own file writer does not check its writes.
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, top_first.data(), static_cast<int>(stride)) ==
          0 ||
      png.empty())
    return fail("the picture could not be encoded");

  // Written beside the target and renamed into place, so a failed write never leaves half a file
  // where a good one was.
  std::string partial = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  auto discard = [&](int err) {
    ::unlink(partial.c_str());
    return fail(std::strerror(err));
  };
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0 || !WriteAll(fd, png.data(), png.size()) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return discard(err);
  }
  if (::close(fd) != 0) return discard(errno);
  if (::rename(partial.c_str(), file.c_str()) != 0) return discard(errno);
  return true;
}

}  // namespace engine
