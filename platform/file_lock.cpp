/*
 * Takes an exclusive flock on a hidden file beside the target, so that writers of the same file
 * wait for each other. Take resolves the links, opens the lock file and tries the lock until it
 * succeeds, fails for good, the patience runs out or a break is thrown. The FileLock owns the
 * descriptor, and closing it releases the lock.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/ctrl_break.h"

namespace miradone {

namespace {

constexpr std::chrono::milliseconds POLL_STEP{10};

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string LockFilePath(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  // For example "/a/notes.dat" gives "/a/.notes.dat.lock", and a bare "notes.dat" gives
  // ".notes.dat.lock".
  return directory + "." + BaseName(target) + ".lock";
}

FileResult<FileLock> FileLock::Take(const std::string& path, std::chrono::milliseconds patience) {
  FileResult<WriteTarget> target = ResolveWriteTarget(path);
  if (!target) return target.Error();
  const std::string lockPath = LockFilePath(target->path);
  // Never through a link, never blocking on a FIFO; an existing lock file is used as it is.
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    return FileError{"Cannot use the lock file " + lockPath + ": " + std::strerror(errno)};
  }
  struct stat info {};
  // Checked on the open descriptor, so the answer concerns the very file that will be locked,
  // whatever happens to the path.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return FileError{"Cannot use the lock file " + lockPath + ": not a regular file"};
  }
  FileLock lock(fd, std::move(target->path));  // closes the file on every way out
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return FileError{"Cannot lock " + lockPath + ": " + std::strerror(errno)};
    }
    CheckBreak();
    // Tested after the attempt, so even a patience of zero tries the lock once.
    if (std::chrono::steady_clock::now() >= deadline) {
      return FileError{BaseName(path) + " is in use by another Miradone"};
    }
    std::this_thread::sleep_for(POLL_STEP);
  }
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // Lets go of the lock held so far before taking over the other's; the -1 left in the other
    // keeps its destructor from closing the descriptor.
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor of the open file lets the flock go
}

}  // namespace miradone
