/*
 * Reads a whole regular file into a string within a size limit, and explains each refusal in
 * words. The file is opened first and judged by its descriptor, then read in chunks while the
 * limit is checked again. Failures return no value and set `reason`; on success `reason` is left
 * untouched.
 */
#include "engine/core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

std::string TooLarge(std::uintmax_t limit) {
  return "is larger than " + DescribeSize(limit) + ", the limit for it";
}

}  // namespace

std::string DescribeSize(std::uintmax_t bytes) {
  // Only whole multiples are shortened: 16777216 gives "16 MiB", while 1500000 stays "1500000
  // bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit,
                                           std::string& reason) {
  // Non-blocking so that a FIFO opens at once and is then refused by its type.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = errno == ENOENT ? "file not found" : std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  // Closes the descriptor on every return below, including the early ones.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info {};
  // Asks about the open descriptor rather than the path, so the type and size belong to the file
  // being read even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    reason = std::string("cannot be examined: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = NotRegular(info.st_mode);
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    reason = TooLarge(limit);
    return std::nullopt;
  }

  std::string text;
  // Comes after the limit check, so the amount reserved is bounded by `limit`.
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the call before it read anything; try again instead of failing.
      if (errno == EINTR) continue;
      reason = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // The size was checked at open; a file that grows while read is held to the same limit.
    if (text.size() + static_cast<size_t>(n) > limit) {
      reason = TooLarge(limit);
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

}  // namespace engine
