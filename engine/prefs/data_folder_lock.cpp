/*
 * Takes a non-blocking flock on a file in the folder and keeps the descriptor open, since closing
 * it in the destructor releases the lock.
 */
#include "engine/prefs/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

DataFolderLock::DataFolderLock(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error_ = "cannot create the data folder '" + dir.string() + "': " + ec.message();
    return;
  }
  const fs::path file = dir / kFileName;
  // The lock belongs to the open file, so O_CLOEXEC keeps a program started from this process from
  // holding it on; O_NOFOLLOW refuses a symbolic link under that name.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    error_ = "cannot open the lock file '" + file.string() + "': " + std::strerror(errno);
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    status_ = Status::Held;
    return;
  }
  // Saved before close, which may overwrite errno.
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    status_ = Status::HeldElsewhere;
    error_ = "another game is already using the data folder '" + dir.string() + "'";
  } else {
    error_ = "cannot lock the data folder '" + dir.string() + "': " + std::strerror(err);
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
