// An exclusive lock that writers of one file take before they open it, so that two programs
// never change the file at the same time.
//
// The lock is a hidden file ".NAME.lock" beside the file that `path` names, symbolic links
// followed (so every link to the file shares one lock, named after the target). It is created
// the first time and never replaced or removed: its presence means nothing, only the flock on it
// counts, and the kernel drops that when the holder ends however it ends.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "platform/files.h"

namespace miradone {

class FileLock {
 public:
  // Takes the lock of the file `path` names, waiting up to `patience` for another holder to
  // let go. The wait polls and sleeps in short steps, checking the break flag (CheckBreak: a
  // signal or Ctrl-Break ends it). When the time is up: "NAME is in use by another Miradone",
  // NAME being the base name of `path`. A path whose links cannot be followed (a loop) or whose
  // lock file cannot be made or is not a regular file is refused with the reason.
  static FileResult<FileLock> Take(const std::string& path, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), target_(std::move(other.target_)) {}
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();  // lets go

  // The file the lock guards, links resolved: the file its holder writes.
  const std::string& Target() const { return target_; }

 private:
  FileLock(int fd, std::string target) : fd_(fd), target_(std::move(target)) {}
  int fd_ = -1;
  std::string target_;
};

// The lock file FileLock::Take uses for `target` (a resolved path).
std::string LockFilePath(const std::string& target);

}  // namespace miradone
