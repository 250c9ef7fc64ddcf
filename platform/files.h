// Disk files for the program's own use: a regular file opened without ever blocking, its status,
// its bytes read whole or block by block, and writing that counts only when it is committed (a
// replacement put in place whole, an append kept whole), so that a failure leaves the earlier file
// as it was. A symbolic link is followed to the file it names. Every failure comes back as a
// value with the reason in the words the program shows the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace miradone {

// A time stamp of a file.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

// What stat says of a file (a symbolic link followed): its kind, and for a regular file what tells
// one version of it from another.
struct FileStatus {
  enum class Kind { Regular, Directory, Other };
  Kind kind = Kind::Other;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  FileTime modified, changed;
  bool IsRegular() const { return kind == Kind::Regular; }
  bool operator==(const FileStatus&) const = default;
};

// The status of the file at `path`; nothing when no file is there or it cannot be looked at.
std::optional<FileStatus> StatFile(const std::string& path);

// Why a file operation failed.
struct FileError {
  std::string reason;    // "File not found: SUN.TXT", "NAMES.FIL is a directory", "Write failed: ..."
  bool missing = false;  // no file at the path (or a directory on the way to it is missing)
};

// A value, or why there is none.
template <class T>
class [[nodiscard]] FileResult {
 public:
  FileResult(T value) : value_(std::move(value)) {}
  FileResult(FileError error) : error_(std::move(error)) {}
  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when there is a value.
  const FileError& Error() const { return error_; }

 private:
  std::optional<T> value_;
  FileError error_;
};

// Success, or why not.
class [[nodiscard]] FileOutcome {
 public:
  FileOutcome() = default;
  FileOutcome(FileError error) : error_(std::move(error)) {}
  explicit operator bool() const { return !error_.has_value(); }
  const FileError& Error() const { return *error_; }  // only after a failure

 private:
  std::optional<FileError> error_;
};

// A regular file open for reading; closed with the object.
class InputFile {
 public:
  // Opens `path` without blocking (O_NONBLOCK, then fstat) and takes only a regular file: a FIFO,
  // device, socket or directory is refused ("X is a directory", "X is not a regular file").
  // A missing file is "File not found: X".
  static FileResult<InputFile> Open(const std::string& path);
  InputFile(InputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), status_(other.status_) {}
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // The file as fstat found it when it was opened.
  const FileStatus& Status() const { return status_; }
  // Up to `size` bytes from where the last read ended; 0 at the end of the file. Checks the break
  // flag first (CheckBreak: CtrlBreak ends a long read).
  FileResult<std::size_t> Read(char* buffer, std::size_t size);

 private:
  InputFile(int fd, const FileStatus& status) : fd_(fd), status_(status) {}
  int fd_ = -1;
  FileStatus status_;
};

// All bytes of a regular file, read as InputFile reads (the break flag checked at every block),
// and its status when it was opened.
struct FileContent {
  std::string bytes;
  FileStatus status;
};
FileResult<FileContent> ReadWholeFile(const std::string& path);

// All bytes of a regular file or a pipe (a FIFO, a shell's process substitution), read as a
// stream up to `limit` bytes: a longer one is refused ("X is larger than N bytes"), and so is a
// directory, a device or a socket. Opening a FIFO waits for its writer; a signal that requests a
// break ends the wait and the reading ("Interrupted: X").
FileResult<std::string> ReadFileOrPipe(const std::string& path, std::size_t limit);

// Writing to a regular file through a buffer that counts only when Commit succeeds. An object
// destroyed before (Ctrl-Break unwinding, an error on the way) abandons what was written.
//
// Replace writes a hidden temporary file ".NAME.miradone-PID-XXXXXX" (mkstemp; NAME shortened on
// a character boundary when the whole would pass 255 bytes) beside the file that `path` names and
// renames it over that file on Commit, after flushing and syncing it, so an interrupted or failed
// write leaves the earlier file whole. Before it starts, the temporary files of that name left by
// processes that have ended (killed while writing) are removed; those of running processes are
// left alone. A symbolic link is followed (its target is replaced, the link stays), a dangling one
// to the name it gives. The replacement keeps the earlier file's permissions (a new file gets 0666
// less the umask). Only a regular file or a new name is taken; the temporary file is removed on
// every other way out. A directory that does not let the file be made is named in the error.
//
// With a ReplacementBatch, Commit only closes the temporary file and hands it to the batch, which
// syncs and renames all of its files together.
//
// Append adds to the end of the file, creating it when it is missing; Commit flushes and syncs.
// A failed or abandoned append cuts the file back to its size before, or removes the file it
// created.
class ReplacementBatch;
class OutputFile {
 public:
  static FileResult<OutputFile> Replace(const std::string& path, ReplacementBatch* batch = nullptr);
  static FileResult<OutputFile> Append(const std::string& path);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Buffered: a full disk may show only on a later write or on Commit. Every failure is kept for
  // Commit, which then fails with it.
  FileOutcome Write(std::string_view bytes);
  // Puts the writing in place, or undoes it and says why.
  FileOutcome Commit();

 private:
  enum class Mode { Replace, Append };
  OutputFile() = default;
  // Undoes what was written; `commit` first tries to keep it.
  FileOutcome Finish(bool commit);
  Mode mode_ = Mode::Replace;
  std::FILE* file_ = nullptr;
  std::string target_;         // the file written or replaced, links resolved
  std::string temp_;           // Replace: the temporary file that becomes target_
  int pendingSlot_ = -1;       // Replace: temp_'s entry among the pending temporary files
  ReplacementBatch* batch_ = nullptr;  // Replace: the batch that Commit hands the file to
  std::string shownName_;              // Replace: the name as given, for the batch's errors
  long long appendStart_ = 0;  // Append: the file's size before
  bool created_ = false;       // Append: the file did not exist before
  std::optional<FileError> writeError_;
};

// Replacements committed together: each file written in full and closed, then one sync of the
// file systems (syncfs) and the renames in the order the files were committed. Until Commit, the
// earlier files stay as they were; a batch destroyed without Commit removes its temporary files.
class ReplacementBatch {
 public:
  ReplacementBatch() = default;
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;
  ~ReplacementBatch();

  // Files handed over and not yet put in place.
  std::size_t Size() const { return files_.size(); }
  // Syncs and renames every file handed over; on the first failure the files not yet renamed are
  // removed and the error says which file it was. The batch is empty afterwards.
  FileOutcome Commit();

 private:
  friend class OutputFile;
  struct Staged {
    std::string temp, target, shownName;
    int pendingSlot = -1;
    std::uint64_t device = 0;
  };
  void Abandon() noexcept;
  std::vector<Staged> files_;
};

// Writes `bytes` as the whole new content of the file `path` names, through OutputFile::Replace:
// the file ends up with exactly these bytes or as it was. With a batch, the file is put in place
// by the batch's Commit.
FileOutcome ReplaceFile(const std::string& path, std::string_view bytes, ReplacementBatch* batch = nullptr);

// The file that writing to `path` reaches, as a shell redirection would (symbolic links followed,
// a dangling one to the name it gives; the directories resolved): its absolute path, and its
// status when it exists.
struct WriteTarget {
  std::string path;
  std::optional<FileStatus> status;
};
FileResult<WriteTarget> ResolveWriteTarget(const std::string& path);

// Appends `bytes` as OutputFile::Append and commits them: the file ends up with all of them,
// synced to the disk, or as it was.
FileOutcome AppendToFile(const std::string& path, std::string_view bytes);

// True only when nothing is at `path` (stat says ENOENT; a dangling link counts): a file that
// cannot be examined for another reason (a loop of links, no permission) is not missing.
bool PathMissing(const std::string& path);

// Removes the temporary files of the replacements not yet committed or abandoned. Uses only
// async-signal-safe calls, so a signal handler that ends the process without unwinding may call
// it; OutputFile removes them itself otherwise.
void RemovePendingTemporaryFiles() noexcept;

}  // namespace miradone
