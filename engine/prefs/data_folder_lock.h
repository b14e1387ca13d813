#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a data folder for as long as it lives, so that two games never write one
// folder's preferences at once (the last writer would silently drop the other's progress). Held on
// a lock file in the folder; the system lets go when the process ends, however it ends.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "rubout.lock";

  enum class Status {
    Held,           // this process holds the folder
    HeldElsewhere,  // another process holds it
    Failed,         // no lock could be taken (the folder or the lock file cannot be made)
  };

  // Creates the folder when missing and tries once, without waiting.
  explicit DataFolderLock(const std::filesystem::path& dir);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  Status status() const { return status_; }
  // Why the lock is not held, for the log; empty when held.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  Status status_ = Status::Failed;
  std::string error_;
};

}  // namespace engine
