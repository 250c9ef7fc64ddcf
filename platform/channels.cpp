#include "platform/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

constexpr size_t MAX_LINE = 255;  // longer lines are returned in pieces of this length
constexpr size_t MAX_FIELD = 255;
constexpr int END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends a text file
constexpr int MAX_LINK_HOPS = 40;

std::string DescribeOpenError(const std::string& path, ChannelMode mode, int error) {
  if (error == ENOENT && mode == ChannelMode::Input) return "File not found: " + path;
  if (error == ENOENT) return "Path not found: " + path;
  if (error == EACCES || error == EPERM) return "Permission denied: " + path;
  if (error == EISDIR) return path + " is a directory";
  if (error == ENOSPC) return "Disk full: " + path;
  return "Cannot open " + path + ": " + std::strerror(error);
}

// Empty for a regular file, else why it cannot be used.
std::string NotRegularFile(const std::string& path, mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return path + " is a directory";
  return path + " is not a regular file";
}

std::string WriteError(int error) { return std::string("Write failed: ") + std::strerror(error); }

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

// Opens without blocking (a FIFO without a writer, a device) and takes only a regular file;
// the descriptor of a file opened for writing is blocking again when it is returned.
int OpenRegular(const std::string& path, const std::string& shownName, int flags, ChannelMode mode,
                std::string& error, struct stat& info) {
  errno = 0;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int openError = errno;
    // A FIFO without a reader refuses a writer (ENXIO); name the kind of file instead.
    struct stat existing {};
    if (openError != ENOENT && stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
      error = NotRegularFile(shownName, existing.st_mode);
    } else {
      error = DescribeOpenError(shownName, mode, openError);
    }
    errno = openError;
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISREG(info.st_mode) ? DescribeOpenError(shownName, mode, errno) : NotRegularFile(shownName, info.st_mode);
    close(fd);
    return -1;
  }
  // Reading a regular file does not heed O_NONBLOCK (InputFile makes the descriptor blocking
  // should a read say otherwise): only a file written to is made blocking here.
  if (mode == ChannelMode::Input) return fd;
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    error = DescribeOpenError(shownName, mode, errno);
    close(fd);
    return -1;
  }
  return fd;
}

// Temporary files of unfinished Output channels, kept where a signal handler can reach them
// without allocating or locking. A channel that finds no free slot still removes its file itself.
constexpr int PENDING_SLOTS = 16;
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

FileChannels::~FileChannels() {
  // Writing that was not finished by Close is abandoned; a print job cut short (Ctrl-Break) is not
  // submitted.
  for (auto& ch : channels_) {
    if (ch.device == ChannelDevice::File) Finish(ch, false);
    ch = Channel{};
  }
}

FileChannels::Channel* FileChannels::Get(int channel) {
  if (channel < 1 || channel >= CHANNEL_COUNT) return nullptr;
  return &channels_[channel];
}

const FileChannels::Channel* FileChannels::Get(int channel) const {
  if (channel < 1 || channel >= CHANNEL_COUNT) return nullptr;
  return &channels_[channel];
}

bool FileChannels::Open(int channel, const std::string& path, ChannelMode mode) {
  Channel* ch = Get(channel);
  if (ch == nullptr) {
    lastError_ = "Bad file number " + std::to_string(channel);
    return false;
  }
  if (ch->device != ChannelDevice::None) {
    lastError_ = "File already open";
    return false;
  }
  if (path.empty()) {
    lastError_ = "Bad file name";
    return false;
  }
  Channel opened;
  if (!OpenFile(opened, path, mode)) return false;
  *ch = std::move(opened);
  return true;
}

bool FileChannels::OpenFile(Channel& ch, const std::string& path, ChannelMode mode) {
  ch.mode = mode;
  struct stat info {};
  int fd = -1;
  if (mode == ChannelMode::Input) {
    fd = OpenRegular(path, path, O_RDONLY, mode, lastError_, info);
    if (fd < 0) return false;
  } else {
    if (const int error = ResolveTarget(path, ch.targetPath)) {
      lastError_ = DescribeOpenError(path, mode, error);
      return false;
    }
    if (mode == ChannelMode::Append) {
      fd = OpenRegular(ch.targetPath, path, O_WRONLY | O_APPEND, mode, lastError_, info);
      if (fd < 0 && errno == ENOENT) {
        fd = OpenRegular(ch.targetPath, path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, mode, lastError_, info);
        ch.created = fd >= 0;
      }
      if (fd < 0) return false;
      ch.appendStart = static_cast<long long>(info.st_size);
    } else {
      const bool exists = stat(ch.targetPath.c_str(), &info) == 0;
      if (exists) {
        lastError_ = NotRegularFile(path, info.st_mode);
        if (!lastError_.empty()) return false;
        if (access(ch.targetPath.c_str(), W_OK) != 0) {
          lastError_ = DescribeOpenError(path, mode, errno);
          return false;
        }
      }
      const std::size_t slash = ch.targetPath.find_last_of('/');
      std::string temp = ch.targetPath.substr(0, slash + 1) + "." + ch.targetPath.substr(slash + 1) + ".XXXXXX";
      fd = mkostemp(temp.data(), O_CLOEXEC);
      if (fd < 0) {
        lastError_ = DescribeOpenError(path, mode, errno);
        return false;
      }
      ch.tempPath = temp;
      ch.pendingSlot = RegisterPending(temp);
      // The replacement keeps the permissions of the file it replaces, and its owner where the user
      // may give a file away; a new file gets the permissions of a shell redirection.
      if (exists) {
        [[maybe_unused]] const int owned = fchown(fd, info.st_uid, info.st_gid);
      }
      if (fchmod(fd, exists ? (info.st_mode & 07777) : (0666 & ~CurrentUmask())) != 0) {
        lastError_ = DescribeOpenError(path, mode, errno);
        close(fd);
        unlink(temp.c_str());
        ReleasePending(ch.pendingSlot);
        return false;
      }
    }
  }
  if (mode == ChannelMode::Input) {
    ch.input.Attach(fd);
    ch.device = ChannelDevice::File;
    return true;
  }
  ch.file = fdopen(fd, mode == ChannelMode::Output ? "wb" : "ab");
  if (ch.file == nullptr) {
    lastError_ = DescribeOpenError(path, mode, errno);
    close(fd);
    if (mode == ChannelMode::Output) {
      unlink(ch.tempPath.c_str());
      ReleasePending(ch.pendingSlot);
    } else if (ch.created) {
      unlink(ch.targetPath.c_str());
    }
    return false;
  }
  ch.device = ChannelDevice::File;
  return true;
}

bool FileChannels::OpenScreen(int channel) { return OpenOutputDevice(channel, ChannelDevice::Screen); }

bool FileChannels::OpenPrinter(int channel) { return OpenOutputDevice(channel, ChannelDevice::Printer); }

bool FileChannels::OpenOutputDevice(int channel, ChannelDevice device) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::None) {
    lastError_ = ch == nullptr ? "Bad file number" : "File already open";
    return false;
  }
  *ch = Channel{};
  ch->device = device;
  ch->mode = ChannelMode::Output;
  return true;
}

bool FileChannels::IsOpen(int channel) const {
  const Channel* ch = Get(channel);
  return ch != nullptr && ch->device != ChannelDevice::None;
}

ChannelDevice FileChannels::Device(int channel) const {
  const Channel* ch = Get(channel);
  return ch == nullptr ? ChannelDevice::None : ch->device;
}

namespace {
constexpr std::size_t INPUT_BLOCK = 64 * 1024;
}  // namespace

void FileChannels::InputFile::Attach(int fd) {
  fd_ = fd;
  block_.reset(new char[INPUT_BLOCK]);  // left uninitialized: Fill writes it
  size_ = 0;
  position_ = 0;
  ended_ = false;
}

void FileChannels::InputFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  block_.reset();
  size_ = 0;
  position_ = 0;
  ended_ = true;
}

// A read error ends the file as the end itself does.
bool FileChannels::InputFile::Fill() {
  if (position_ < size_) return true;
  if (ended_ || fd_ < 0) return false;
  ssize_t count;
  for (;;) {
    count = read(fd_, block_.get(), INPUT_BLOCK);
    if (count >= 0) break;
    if (errno == EINTR) continue;
    // A file system that heeds O_NONBLOCK for a regular file: wait for the data instead.
    const int status = errno == EAGAIN ? fcntl(fd_, F_GETFL) : -1;
    if (status < 0 || (status & O_NONBLOCK) == 0 || fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) break;
  }
  size_ = count > 0 ? static_cast<std::size_t>(count) : 0;
  position_ = 0;
  if (count <= 0) ended_ = true;
  return count > 0;
}

int FileChannels::InputFile::Peek() {
  if (!Fill()) return END;
  const int c = static_cast<unsigned char>(block_[position_]);
  return c == END_OF_FILE_MARK ? END : c;
}

int FileChannels::InputFile::Next() {
  const int c = Peek();
  if (c != END) ++position_;
  return c;
}

std::string_view FileChannels::InputFile::Buffered() {
  if (!Fill()) return {};
  return std::string_view(block_.get() + position_, size_ - position_);
}

namespace {
// True when one of the eight bytes at `p` is below 0x20.
bool HasControlByte(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t ONES = 0x0101010101010101, HIGH = 0x8080808080808080;
  return ((word - 0x20 * ONES) & ~word & HIGH) != 0;
}

// Consumes a line end whose first character c was already read (CR LF counts as one).
template <class Input>
void FinishLineEnd(Input& in, int c) {
  if (c == '\r' && in.Peek() == '\n') in.Skip();
}
}  // namespace

std::optional<std::string> FileChannels::ReadLine(int channel) {
  std::string line;
  if (!ReadLine(channel, line)) return std::nullopt;
  return line;
}

bool FileChannels::ReadLine(int channel, std::string& line) {
  CheckBreak();
  line.clear();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return false;
  InputFile& in = ch->input;
  if (in.Peek() == InputFile::END) return false;
  for (;;) {
    // The ordinary bytes of the block up to the piece's length at once.
    const std::string_view block = in.Buffered();
    if (block.empty()) break;
    const std::size_t limit = std::min(block.size(), MAX_LINE - line.size());
    // Every byte that ends the piece is a control character: eight bytes at a time are passed
    // over while none of them is one.
    std::size_t k = 0;
    while (k + 8 <= limit && !HasControlByte(block.data() + k)) k += 8;
    for (; k < limit; ++k) {
      const unsigned char c = static_cast<unsigned char>(block[k]);
      if (c < 0x20 && (c == '\n' || c == '\r' || c == END_OF_FILE_MARK)) break;
    }
    line.append(block.data(), k);
    in.Consume(k);
    if (k < limit) {
      const int c = in.Next();
      if (c == InputFile::END) break;
      FinishLineEnd(in, c);
      break;
    }
    if (line.size() >= MAX_LINE) {
      // Keep a line end that follows at once with this piece.
      const int after = in.Peek();
      if (after == '\r' || after == '\n') FinishLineEnd(in, in.Next());
      break;
    }
  }
  return true;
}

std::optional<std::string> FileChannels::ReadField(int channel) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return std::nullopt;
  InputFile& in = ch->input;
  constexpr int END = InputFile::END;
  int c;
  // Blanks and line ends before a field are skipped.
  do {
    c = in.Next();
  } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (c == END) return std::nullopt;
  std::string field;
  if (c == '"') {
    // To the closing quote, across line ends (which are dropped); then up to the separator.
    for (;;) {
      c = in.Next();
      if (c == END || c == '"') break;
      if (c == '\r' || c == '\n') continue;
      field += static_cast<char>(c);
      if (field.size() >= MAX_FIELD) break;
    }
    if (c == '"') {
      for (;;) {
        c = in.Next();
        if (c == END || c == ',') break;
        if (c == '\r' || c == '\n') {
          FinishLineEnd(in, c);
          break;
        }
      }
    }
    return field;
  }
  for (;;) {
    if (c == END || c == ',') break;
    if (c == '\r' || c == '\n') {
      FinishLineEnd(in, c);
      break;
    }
    field += static_cast<char>(c);
    if (field.size() >= MAX_FIELD) break;
    c = in.Next();
  }
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  return field;
}

bool FileChannels::AtEnd(int channel) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return true;
  return ch->input.Peek() == InputFile::END;
}

void FileChannels::Write(int channel, std::string_view text) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device == ChannelDevice::None || ch->mode == ChannelMode::Input) return;
  switch (ch->device) {
    case ChannelDevice::Screen:
      pc_.text.Print(text);
      return;
    case ChannelDevice::Printer:
      ch->printerBuffer.append(text);
      break;
    case ChannelDevice::File:
      // A channel's stream is used by one thread only: no locking for each piece.
      if (!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), ch->file) != text.size()) {
        ch->good = false;
        lastError_ = WriteError(errno);
      }
      break;
    case ChannelDevice::None:
      return;
  }
  for (char c : text) {
    if (c == '\r' || c == '\n') ch->column = 1;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++ch->column;  // a character's first byte
  }
}

void FileChannels::EndLine(int channel) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device == ChannelDevice::None || ch->mode == ChannelMode::Input) return;
  if (ch->device == ChannelDevice::Screen) {
    pc_.text.NewLine();
    return;
  }
  Write(channel, "\r\n");
}

int FileChannels::Column(int channel) const {
  const Channel* ch = Get(channel);
  if (ch == nullptr) return 1;
  if (ch->device == ChannelDevice::Screen) return pc_.text.CursorColumn();
  return ch->column;
}

bool FileChannels::Good(int channel) const {
  const Channel* ch = Get(channel);
  return ch != nullptr && ch->good;
}

bool FileChannels::Close(int channel) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device == ChannelDevice::None) return true;
  bool ok = ch->good;
  if (ch->device == ChannelDevice::File) {
    ok = Finish(*ch, true);
  } else if (ch->device == ChannelDevice::Printer && !ch->printerBuffer.empty()) {
    std::string error;
    if (!pc_.printer.Submit(ch->printerBuffer, error)) {
      ok = false;
      lastError_ = error;
    }
  }
  *ch = Channel{};
  return ok;
}

bool FileChannels::Finish(Channel& ch, bool commit) {
  if (ch.mode == ChannelMode::Input) {
    ch.input.Close();
    return true;
  }
  bool ok = ch.good && commit;
  const int fd = fileno(ch.file);
  if (ok && (std::fflush(ch.file) != 0 || fsync(fd) != 0)) {
    ok = false;
    lastError_ = WriteError(errno);
  }
  // An append that failed is undone through a descriptor that outlives the stream, after
  // fclose has written whatever the stream still held.
  const int keep = ch.mode == ChannelMode::Append && !ch.created ? dup(fd) : -1;
  if (std::fclose(ch.file) != 0 && ok) {
    ok = false;
    lastError_ = WriteError(errno);
  }
  ch.file = nullptr;
  if (ch.mode == ChannelMode::Append) {
    if (!ok && ch.created) {
      unlink(ch.targetPath.c_str());
    } else if (!ok && keep >= 0) {
      if (ftruncate(keep, ch.appendStart) == 0) fsync(keep);
    } else if (!ok) {
      [[maybe_unused]] const int truncated = truncate(ch.targetPath.c_str(), ch.appendStart);
    }
    if (keep >= 0) close(keep);
    return ok;
  }
  if (ok && std::rename(ch.tempPath.c_str(), ch.targetPath.c_str()) != 0) {
    ok = false;
    lastError_ = "Cannot replace " + ch.targetPath + ": " + std::strerror(errno);
  }
  if (!ok) unlink(ch.tempPath.c_str());
  ReleasePending(ch.pendingSlot);
  ch.pendingSlot = -1;
  return ok;
}

void FileChannels::CloseAll() {
  for (int k = 1; k < CHANNEL_COUNT; ++k) Close(k);
}

}  // namespace miradone
