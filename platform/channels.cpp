#include "platform/channels.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

constexpr size_t MAX_LINE = 255;  // longer lines are returned in pieces of this length
constexpr size_t MAX_FIELD = 255;
constexpr int END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends a text file

std::string DescribeOpenError(const std::string& path, ChannelMode mode, int error) {
  if (error == ENOENT && mode == ChannelMode::Input) return "File not found: " + path;
  if (error == ENOENT) return "Path not found: " + path;
  if (error == EACCES || error == EPERM) return "Permission denied: " + path;
  if (error == EISDIR) return path + " is a directory";
  if (error == ENOSPC) return "Disk full: " + path;
  return "Cannot open " + path + ": " + std::strerror(error);
}

}  // namespace

FileChannels::~FileChannels() {
  // Files are flushed and closed; a print job cut short (Ctrl-Break) is not submitted.
  for (auto& ch : channels_) {
    if (ch.file != nullptr) std::fclose(ch.file);
    if (!ch.tempPath.empty()) std::remove(ch.tempPath.c_str());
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
  const char* how = mode == ChannelMode::Input ? "rb" : mode == ChannelMode::Output ? "wb" : "ab";
  std::string openPath = path;
  if (mode == ChannelMode::Output) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        lastError_ = DescribeOpenError(path, mode, EISDIR);
        return false;
      }
      if (access(path.c_str(), W_OK) != 0) {
        lastError_ = DescribeOpenError(path, mode, errno);
        return false;
      }
    }
    openPath = path + ".part" + std::to_string(getpid());
  }
  errno = 0;
  std::FILE* file = std::fopen(openPath.c_str(), how);
  if (file == nullptr) {
    lastError_ = DescribeOpenError(path, mode, errno);
    return false;
  }
  *ch = Channel{};
  ch->device = ChannelDevice::File;
  ch->mode = mode;
  ch->file = file;
  if (mode == ChannelMode::Output) {
    ch->targetPath = path;
    ch->tempPath = openPath;
  }
  return true;
}

bool FileChannels::OpenScreen(int channel) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::None) {
    lastError_ = ch == nullptr ? "Bad file number" : "File already open";
    return false;
  }
  *ch = Channel{};
  ch->device = ChannelDevice::Screen;
  ch->mode = ChannelMode::Output;
  return true;
}

bool FileChannels::OpenPrinter(int channel) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::None) {
    lastError_ = ch == nullptr ? "Bad file number" : "File already open";
    return false;
  }
  *ch = Channel{};
  ch->device = ChannelDevice::Printer;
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

// Reads one byte; the end-of-file mark counts as the end.
int Next(std::FILE* f) {
  int c = std::fgetc(f);
  if (c == END_OF_FILE_MARK) {
    std::ungetc(c, f);
    return EOF;
  }
  return c;
}

int Peek(std::FILE* f) {
  int c = std::fgetc(f);
  if (c != EOF) std::ungetc(c, f);
  return c == END_OF_FILE_MARK ? EOF : c;
}

// Consumes a line end whose first character c was already read (CR LF counts as one).
void FinishLineEnd(std::FILE* f, int c) {
  if (c == '\r' && Peek(f) == '\n') std::fgetc(f);
}

}  // namespace

std::optional<std::string> FileChannels::ReadLine(int channel) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return std::nullopt;
  std::FILE* f = ch->file;
  if (Peek(f) == EOF) return std::nullopt;
  std::string line;
  for (;;) {
    int c = Next(f);
    if (c == EOF) break;
    if (c == '\r' || c == '\n') {
      FinishLineEnd(f, c);
      break;
    }
    line += static_cast<char>(c);
    if (line.size() >= MAX_LINE) {
      // Keep a line end that follows at once with this piece.
      int after = Peek(f);
      if (after == '\r' || after == '\n') FinishLineEnd(f, Next(f));
      break;
    }
  }
  return line;
}

std::optional<std::string> FileChannels::ReadField(int channel) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return std::nullopt;
  std::FILE* f = ch->file;
  int c;
  // Blanks and line ends before a field are skipped.
  do {
    c = Next(f);
  } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (c == EOF) return std::nullopt;
  std::string field;
  if (c == '"') {
    // To the closing quote, across line ends (which are dropped); then up to the separator.
    for (;;) {
      c = Next(f);
      if (c == EOF || c == '"') break;
      if (c == '\r' || c == '\n') continue;
      field += static_cast<char>(c);
      if (field.size() >= MAX_FIELD) break;
    }
    if (c == '"') {
      for (;;) {
        c = Next(f);
        if (c == EOF || c == ',') break;
        if (c == '\r' || c == '\n') {
          FinishLineEnd(f, c);
          break;
        }
      }
    }
    return field;
  }
  for (;;) {
    if (c == EOF || c == ',') break;
    if (c == '\r' || c == '\n') {
      FinishLineEnd(f, c);
      break;
    }
    field += static_cast<char>(c);
    if (field.size() >= MAX_FIELD) break;
    c = Next(f);
  }
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  return field;
}

bool FileChannels::AtEnd(int channel) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return true;
  return Peek(ch->file) == EOF;
}

void FileChannels::Write(int channel, std::string_view cp437) {
  CheckBreak();
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device == ChannelDevice::None || ch->mode == ChannelMode::Input) return;
  switch (ch->device) {
    case ChannelDevice::Screen:
      pc_.text.Print(cp437);
      return;
    case ChannelDevice::Printer:
      ch->printerBuffer.append(cp437);
      break;
    case ChannelDevice::File:
      if (!cp437.empty() && std::fwrite(cp437.data(), 1, cp437.size(), ch->file) != cp437.size()) {
        ch->good = false;
        lastError_ = std::string("Write failed: ") + std::strerror(errno);
      }
      break;
    case ChannelDevice::None:
      return;
  }
  for (char c : cp437) {
    if (c == '\r' || c == '\n') ch->column = 1;
    else ++ch->column;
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
    if (std::fclose(ch->file) != 0 && ch->mode != ChannelMode::Input) {
      ok = false;
      lastError_ = std::string("Write failed: ") + std::strerror(errno);
    }
    if (!ch->tempPath.empty()) {
      if (ok && std::rename(ch->tempPath.c_str(), ch->targetPath.c_str()) != 0) {
        ok = false;
        lastError_ = "Cannot replace " + ch->targetPath + ": " + std::strerror(errno);
      }
      if (!ok) std::remove(ch->tempPath.c_str());
    }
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

void FileChannels::CloseAll() {
  for (int k = 1; k < CHANNEL_COUNT; ++k) Close(k);
}

}  // namespace miradone
