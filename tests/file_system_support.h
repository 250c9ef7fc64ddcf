// Shared helpers of the tests of file-system faults: a small tmpfs that can be filled up, special
// files, and a watchdog that fails a test that would otherwise hang.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace miradone::fs_test {

// A tmpfs of the given size mounted on a fresh directory while the object lives (mounting needs
// root: check Mounted()).
class SmallTmpfs {
 public:
  explicit SmallTmpfs(std::size_t bytes) {
    char name[] = "/tmp/miradone-tmpfs-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    path_ = name;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", name, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) rmdir(path_.c_str());
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the file `name` until the file system has no byte left.
  void Fill(const std::string& name) const {
    const int fd = open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char block[4096] = {};
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) close(fd);
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }

// A Unix socket's file, left behind by a socket that is closed again.
inline bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// The special files a program may find in the place of a file it reads or writes, each made by
// `make` at the given path.
struct SpecialFile {
  const char* name;
  std::function<bool(const std::string&)> make;
  bool directory;  // a directory, told apart in messages
};

inline const SpecialFile SPECIAL_FILES[] = {
    {"FIFO without a writer", MakeFifo, false},
    {"link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }, false},
    {"link to /dev/null", [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; }, false},
    {"socket", MakeSocket, false},
    {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, true},
};

// The kind of file at a path (links not followed), to see that a refused file stayed what it was.
inline std::filesystem::file_type TypeAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type();
}

// Ends the test program with a failure when the test still runs after `seconds`: a test of an
// operation that must not block fails instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    struct sigaction action {};
    action.sa_handler = &Bark;
    sigaction(SIGALRM, &action, &previous_);
    alarm(seconds);
  }
  ~Watchdog() {
    alarm(0);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static void Bark(int) {
    static const char message[] = "\nwatchdog: the test blocked\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
  }
  struct sigaction previous_ {};
};

}  // namespace miradone::fs_test
