/*
 * Repeats POSIX write from the first unsent byte: if 100 bytes are offered and 60 taken, the next
 * call offers 40. Size 0 succeeds without a call.
 */
#include "engine/core/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace engine {

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace engine
