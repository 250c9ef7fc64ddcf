#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/ctrl_break.h"

namespace miradone {

namespace {

constexpr int MAX_LINK_HOPS = 40;
constexpr std::size_t READ_BLOCK = 64 * 1024;

enum class Purpose { Reading, Writing };

FileError DescribeOpenError(const std::string& path, Purpose purpose, int error) {
  FileError described;
  described.missing = error == ENOENT || error == ENOTDIR;
  if (error == ENOENT && purpose == Purpose::Reading) described.reason = "File not found: " + path;
  else if (error == ENOENT) described.reason = "Path not found: " + path;
  else if (error == EACCES || error == EPERM) described.reason = "Permission denied: " + path;
  else if (error == EISDIR) described.reason = path + " is a directory";
  else if (error == ENOSPC) described.reason = "Disk full: " + path;
  else described.reason = "Cannot open " + path + ": " + std::strerror(error);
  return described;
}

// Nothing for a regular file, else why it cannot be used.
std::optional<FileError> NotRegularFile(const std::string& path, mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return FileError{path + " is a directory"};
  return FileError{path + " is not a regular file"};
}

FileError WriteError(int error) { return FileError{std::string("Write failed: ") + std::strerror(error)}; }

FileStatus StatusOf(const struct stat& info) {
  FileStatus status;
  status.kind = S_ISREG(info.st_mode)   ? FileStatus::Kind::Regular
                : S_ISDIR(info.st_mode) ? FileStatus::Kind::Directory
                                        : FileStatus::Kind::Other;
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.size = static_cast<std::int64_t>(info.st_size);
  status.modified = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  status.changed = {info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
  return status;
}

// The file that writing to `path` reaches, as a shell redirection would: symbolic links followed
// (also a dangling one, to the name it gives), the directories resolved. 0 or an errno value.
int ResolveTarget(const std::string& path, std::string& resolved) {
  std::string name = path;
  for (int hops = 0;; ++hops) {
    const std::size_t slash = name.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) {
      if (errno != ENOENT) return errno;
      // A new name: its directory must exist.
      const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
      if (base.empty()) return ENOENT;
      char* real = realpath(directory.c_str(), nullptr);
      if (real == nullptr) return errno;
      resolved = std::string(real) + (std::strcmp(real, "/") == 0 ? "" : "/") + base;
      std::free(real);
      return 0;
    }
    if (!S_ISLNK(info.st_mode)) {
      char* real = realpath(name.c_str(), nullptr);
      if (real == nullptr) return errno;
      resolved = real;
      std::free(real);
      return 0;
    }
    if (hops >= MAX_LINK_HOPS) return ELOOP;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(name.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= link.size()) return ENAMETOOLONG;
    link.resize(static_cast<std::size_t>(length));
    name = link.front() == '/' ? link : directory + "/" + link;
  }
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Temporary files of replacements: ".NAME.miradone-PID-XXXXXX" beside the file replaced. NAME
// is cut (on a UTF-8 character boundary) so that the whole name fits in a directory entry with
// the longest process id; the cut does not depend on the id, so every process finds the
// temporary files of the same target under the same prefix.
constexpr std::size_t NAME_LIMIT = 255;
constexpr std::string_view TEMP_MARK = ".miradone-";
constexpr std::size_t TEMP_SUFFIX = 6;   // mkstemp's XXXXXX
constexpr std::size_t LONGEST_PID = 10;  // digits of the largest pid_t

std::string TemporaryPrefix(const std::string& base) {
  std::size_t keep = NAME_LIMIT - 1 - TEMP_MARK.size() - LONGEST_PID - 1 - TEMP_SUFFIX;
  if (base.size() <= keep) return "." + base + std::string(TEMP_MARK);
  while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  return "." + base.substr(0, keep) + std::string(TEMP_MARK);
}

// The process id of a temporary file's name after its prefix ("PID-XXXXXX"), or 0.
pid_t TemporaryFileProcess(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > LONGEST_PID || rest.size() != dash + 1 + TEMP_SUFFIX) {
    return 0;
  }
  long long pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessHasEnded(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

// Removes from `directory` the temporary files under `prefix` whose process has ended. A directory
// is read once a run, when the first file is replaced in it: the temporary files of ended
// processes found then are kept by name and removed as files of their names are written.
void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix) {
  static std::map<std::string, std::vector<std::string>> staleFiles;
  auto [found, first] = staleFiles.try_emplace(directory);
  std::vector<std::string>& stale = found->second;
  if (first) {
    if (DIR* dir = opendir(directory.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::size_t mark = name.rfind(TEMP_MARK);
        if (name.front() != '.' || mark == std::string_view::npos) continue;
        const pid_t pid = TemporaryFileProcess(name.substr(mark + TEMP_MARK.size()));
        if (pid != 0 && ProcessHasEnded(pid)) stale.emplace_back(name);
      }
      closedir(dir);
    }
  }
  std::erase_if(stale, [&](const std::string& name) {
    if (!name.starts_with(prefix) || TemporaryFileProcess(std::string_view(name).substr(prefix.size())) == 0) {
      return false;
    }
    unlink((directory + "/" + name).c_str());
    return true;
  });
}

// A descriptor of a regular file, or why there is none; `openError` the errno value of a failed
// open (0 when the file opened but was refused).
struct OpenedFile {
  int fd = -1;
  struct stat info {};
  std::optional<FileError> error;
  int openError = 0;
};

// Opens without blocking (a FIFO without a writer, a device) and takes only a regular file; the
// descriptor of a file opened for writing is blocking again when it is returned. Errors name the
// file as `shownName`.
OpenedFile OpenRegular(const std::string& path, const std::string& shownName, int flags, Purpose purpose) {
  OpenedFile opened;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    opened.openError = errno;
    // A FIFO without a reader refuses a writer (ENXIO); name the kind of file instead.
    struct stat existing {};
    if (opened.openError != ENOENT && stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
      opened.error = NotRegularFile(shownName, existing.st_mode);
    } else {
      opened.error = DescribeOpenError(shownName, purpose, opened.openError);
    }
    return opened;
  }
  if (fstat(fd, &opened.info) != 0) {
    opened.error = DescribeOpenError(shownName, purpose, errno);
    close(fd);
    return opened;
  }
  if (auto refused = NotRegularFile(shownName, opened.info.st_mode)) {
    opened.error = std::move(refused);
    close(fd);
    return opened;
  }
  // Reading a regular file does not heed O_NONBLOCK (InputFile::Read makes the descriptor blocking
  // should a read say otherwise): only a file written to is made blocking here.
  if (purpose == Purpose::Writing) {
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      opened.error = DescribeOpenError(shownName, purpose, errno);
      close(fd);
      return opened;
    }
  }
  opened.fd = fd;
  return opened;
}

// Temporary files of unfinished replacements, kept where a signal handler can reach them without
// allocating or locking. A replacement that finds no free slot still removes its file itself.
constexpr int PENDING_SLOTS = 64;
enum : int { SLOT_FREE, SLOT_FILLING, SLOT_PENDING };
struct PendingTemporaryFile {
  std::atomic<int> state{SLOT_FREE};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
PendingTemporaryFile pendingFiles[PENDING_SLOTS];

int RegisterPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < PENDING_SLOTS; ++slot) {
    int expected = SLOT_FREE;
    if (pendingFiles[slot].state.compare_exchange_strong(expected, SLOT_FILLING)) {
      std::memcpy(pendingFiles[slot].path, path.c_str(), path.size() + 1);
      pendingFiles[slot].state.store(SLOT_PENDING);
      return slot;
    }
  }
  return -1;
}

void ReleasePending(int slot) {
  if (slot >= 0) pendingFiles[slot].state.store(SLOT_FREE);
}

}  // namespace

void RemovePendingTemporaryFiles() noexcept {
  for (PendingTemporaryFile& file : pendingFiles) {
    if (file.state.load() == SLOT_PENDING) unlink(file.path);
  }
}

std::optional<FileStatus> StatFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return StatusOf(info);
}

// Reading.

FileResult<InputFile> InputFile::Open(const std::string& path) {
  OpenedFile opened = OpenRegular(path, path, O_RDONLY, Purpose::Reading);
  if (opened.error) return std::move(*opened.error);
  return InputFile(opened.fd, StatusOf(opened.info));
}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    status_ = other.status_;
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

FileResult<std::size_t> InputFile::Read(char* buffer, std::size_t size) {
  CheckBreak();
  for (;;) {
    const ssize_t count = read(fd_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    const int error = errno;
    if (error == EINTR) continue;
    // A file system that heeds O_NONBLOCK for a regular file: wait for the data instead.
    const int status = error == EAGAIN ? fcntl(fd_, F_GETFL) : -1;
    if (status < 0 || (status & O_NONBLOCK) == 0 || fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
      return FileError{std::string("Read failed: ") + std::strerror(error)};
    }
  }
}

FileResult<FileContent> ReadWholeFile(const std::string& path) {
  FileResult<InputFile> file = InputFile::Open(path);
  if (!file) return file.Error();
  FileContent content;
  content.status = file->Status();
  std::string& bytes = content.bytes;
  // Room for one byte more than the file's size, so that its end shows as a read of nothing.
  bytes.resize(static_cast<std::size_t>(content.status.size) + 1);
  std::size_t had = 0;
  for (;;) {
    if (had == bytes.size()) bytes.resize(had + READ_BLOCK);  // the file has grown
    const FileResult<std::size_t> got = file->Read(bytes.data() + had, std::min(bytes.size() - had, READ_BLOCK));
    if (!got) return got.Error();
    if (*got == 0) break;
    had += *got;
  }
  bytes.resize(had);
  return content;
}

FileResult<std::string> ReadFileOrPipe(const std::string& path, std::size_t limit) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return DescribeOpenError(path, Purpose::Reading, errno);
  if (S_ISDIR(info.st_mode)) return FileError{path + " is a directory"};
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) return FileError{path + " is not a regular file or a pipe"};
  int fd = -1;
  while ((fd = open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
    if (errno != EINTR || BreakRequested()) {
      return errno == EINTR ? FileError{"Interrupted: " + path} : DescribeOpenError(path, Purpose::Reading, errno);
    }
  }
  // The file opened may not be the one looked at.
  if (fstat(fd, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))) {
    close(fd);
    return FileError{path + " is not a regular file or a pipe"};
  }
  std::string bytes;
  char block[READ_BLOCK];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR && !BreakRequested()) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      if (error == EINTR) return FileError{"Interrupted: " + path};
      return FileError{"Read failed: " + path + ": " + std::strerror(error)};
    }
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      close(fd);
      return FileError{path + " is larger than " + std::to_string(limit) + " bytes"};
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

// Writing.

FileResult<OutputFile> OutputFile::Replace(const std::string& path, ReplacementBatch* batch) {
  OutputFile out;
  out.mode_ = Mode::Replace;
  if (const int error = ResolveTarget(path, out.target_)) return DescribeOpenError(path, Purpose::Writing, error);
  struct stat info {};
  const bool exists = stat(out.target_.c_str(), &info) == 0;
  if (exists) {
    if (auto refused = NotRegularFile(path, info.st_mode)) return std::move(*refused);
    if (access(out.target_.c_str(), W_OK) != 0) return DescribeOpenError(path, Purpose::Writing, errno);
  }
  const std::size_t slash = out.target_.find_last_of('/');
  const std::string directory = slash == 0 ? "/" : out.target_.substr(0, slash);
  const std::string prefix = TemporaryPrefix(out.target_.substr(slash + 1));
  RemoveStaleTemporaries(directory, prefix);
  std::string temp = out.target_.substr(0, slash + 1) + prefix + std::to_string(getpid()) + "-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM) return FileError{"Permission denied: the directory " + directory};
    if (error == EROFS) return FileError{"Read-only file system: " + directory};
    return DescribeOpenError(path, Purpose::Writing, error);
  }
  const int slot = RegisterPending(temp);
  const auto fail = [&](int error) {
    close(fd);
    unlink(temp.c_str());
    ReleasePending(slot);
    return DescribeOpenError(path, Purpose::Writing, error);
  };
  // The replacement keeps the permissions of the file it replaces, and its owner where the user
  // may give a file away; a new file gets the permissions of a shell redirection.
  if (exists) {
    [[maybe_unused]] const int owned = fchown(fd, info.st_uid, info.st_gid);
  }
  if (fchmod(fd, exists ? (info.st_mode & 07777) : (0666 & ~CurrentUmask())) != 0) return fail(errno);
  out.file_ = fdopen(fd, "wb");
  if (out.file_ == nullptr) return fail(errno);
  out.temp_ = std::move(temp);
  out.pendingSlot_ = slot;
  out.batch_ = batch;
  out.shownName_ = path;
  return out;
}

FileResult<OutputFile> OutputFile::Append(const std::string& path) {
  OutputFile out;
  out.mode_ = Mode::Append;
  if (const int error = ResolveTarget(path, out.target_)) return DescribeOpenError(path, Purpose::Writing, error);
  OpenedFile opened = OpenRegular(out.target_, path, O_WRONLY | O_APPEND, Purpose::Writing);
  if (opened.error && opened.openError == ENOENT) {
    opened = OpenRegular(out.target_, path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, Purpose::Writing);
    out.created_ = !opened.error;
  }
  if (opened.error) return std::move(*opened.error);
  out.appendStart_ = static_cast<long long>(opened.info.st_size);
  out.file_ = fdopen(opened.fd, "ab");
  if (out.file_ == nullptr) {
    const int error = errno;
    close(opened.fd);
    if (out.created_) unlink(out.target_.c_str());
    return DescribeOpenError(path, Purpose::Writing, error);
  }
  return out;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : mode_(other.mode_),
      file_(std::exchange(other.file_, nullptr)),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      pendingSlot_(std::exchange(other.pendingSlot_, -1)),
      batch_(other.batch_),
      shownName_(std::move(other.shownName_)),
      appendStart_(other.appendStart_),
      created_(other.created_),
      writeError_(std::move(other.writeError_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) (void)Finish(false);
    mode_ = other.mode_;
    file_ = std::exchange(other.file_, nullptr);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    pendingSlot_ = std::exchange(other.pendingSlot_, -1);
    batch_ = other.batch_;
    shownName_ = std::move(other.shownName_);
    appendStart_ = other.appendStart_;
    created_ = other.created_;
    writeError_ = std::move(other.writeError_);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) (void)Finish(false);
}

FileOutcome OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr) return FileError{"File not open"};
  // The stream is used by one thread only: no locking for each piece.
  if (!bytes.empty() && fwrite_unlocked(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    writeError_ = WriteError(errno);
    return *writeError_;
  }
  return {};
}

FileOutcome OutputFile::Commit() {
  if (file_ == nullptr) return FileError{"File not open"};
  return Finish(true);
}

FileOutcome OutputFile::Finish(bool commit) {
  std::optional<FileError> error = writeError_;
  bool ok = commit && !error;
  const int fd = fileno(file_);
  // A batch syncs its files together: here they are only written out.
  const bool staged = mode_ == Mode::Replace && batch_ != nullptr;
  struct stat info {};
  if (ok && staged && (std::fflush(file_) != 0 || fstat(fd, &info) != 0)) {
    ok = false;
    error = WriteError(errno);
  }
  if (ok && !staged && (std::fflush(file_) != 0 || fsync(fd) != 0)) {
    ok = false;
    error = WriteError(errno);
  }
  // An append that failed is undone through a descriptor that outlives the stream, after fclose
  // has written whatever the stream still held.
  const int keep = mode_ == Mode::Append && !created_ ? dup(fd) : -1;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = WriteError(errno);
  }
  file_ = nullptr;
  if (mode_ == Mode::Append) {
    if (!ok && created_) {
      unlink(target_.c_str());
    } else if (!ok && keep >= 0) {
      if (ftruncate(keep, appendStart_) == 0) fsync(keep);
    } else if (!ok) {
      [[maybe_unused]] const int truncated = truncate(target_.c_str(), appendStart_);
    }
    if (keep >= 0) close(keep);
  } else if (ok && staged) {
    batch_->files_.push_back({std::move(temp_), std::move(target_), std::move(shownName_), pendingSlot_,
                              static_cast<std::uint64_t>(info.st_dev)});
    pendingSlot_ = -1;
  } else {
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
      ok = false;
      error = FileError{"Cannot replace " + target_ + ": " + std::strerror(errno)};
    }
    if (!ok) unlink(temp_.c_str());
    ReleasePending(pendingSlot_);
    pendingSlot_ = -1;
  }
  if (ok) return {};
  if (!error) return FileError{"Abandoned"};
  return std::move(*error);
}

ReplacementBatch::~ReplacementBatch() { Abandon(); }

void ReplacementBatch::Abandon() noexcept {
  for (Staged& file : files_) {
    unlink(file.temp.c_str());
    ReleasePending(file.pendingSlot);
  }
  files_.clear();
}

FileOutcome ReplacementBatch::Commit() {
  // One sync for each file system the files lie on.
  std::set<std::uint64_t> synced;
  for (const Staged& file : files_) {
    if (!synced.insert(file.device).second) continue;
    const int fd = open(file.temp.c_str(), O_RDONLY | O_CLOEXEC);
#ifdef __linux__
    const bool ok = fd >= 0 && syncfs(fd) == 0;
#else
    const bool ok = fd >= 0 && (sync(), true);
#endif
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!ok) {
      FileError failed = WriteError(error);
      failed.reason += " (" + file.shownName + ")";
      Abandon();
      return failed;
    }
  }
  for (std::size_t k = 0; k < files_.size(); ++k) {
    Staged& file = files_[k];
    if (std::rename(file.temp.c_str(), file.target.c_str()) != 0) {
      FileError failed{"Cannot replace " + file.target + ": " + std::strerror(errno)};
      files_.erase(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(k));
      Abandon();
      return failed;
    }
    ReleasePending(file.pendingSlot);
  }
  files_.clear();
  return {};
}

FileOutcome ReplaceFile(const std::string& path, std::string_view bytes, ReplacementBatch* batch) {
  FileResult<OutputFile> file = OutputFile::Replace(path, batch);
  if (!file) return file.Error();
  if (FileOutcome written = file->Write(bytes); !written) return written;
  return file->Commit();
}

FileResult<WriteTarget> ResolveWriteTarget(const std::string& path) {
  WriteTarget target;
  if (const int error = ResolveTarget(path, target.path)) return DescribeOpenError(path, Purpose::Writing, error);
  target.status = StatFile(target.path);
  return target;
}

bool PathMissing(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

FileOutcome AppendToFile(const std::string& path, std::string_view bytes) {
  FileResult<OutputFile> file = OutputFile::Append(path);
  if (!file) return file.Error();
  if (FileOutcome written = file->Write(bytes); !written) return written;
  return file->Commit();
}

}  // namespace miradone
