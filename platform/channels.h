// Numbered sequential file channels: 1 is the report channel, 2 the persons and interpretation files.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace miradone {

struct VirtualPc;

enum class ChannelMode { Input, Output, Append };
enum class ChannelDevice { None, File, Screen, Printer };

class FileChannels {
 public:
  static constexpr int CHANNEL_COUNT = 4;  // channels 1..3
  explicit FileChannels(VirtualPc& pc) : pc_(pc) {}
  ~FileChannels();
  // Each open channel owns its FILE: a copy would close it twice.
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens a disk file. Only regular files are read or written: a directory, device, FIFO or
  // socket is refused (opening never blocks). A symbolic link is followed to the file it names.
  //
  // Append creates the file when it is missing. What is appended stays only when Close succeeds
  // (written, flushed and synced); a failed or abandoned append (the channel destroyed while
  // open) truncates the file back to its size before, or removes the file it created.
  //
  // Output writes a hidden temporary file ".NAME.XXXXXX" (mkstemp) beside the target that
  // replaces it only when Close succeeds, so an interrupted or failed write leaves the earlier
  // file whole; the new file keeps the earlier one's permissions (a new one gets 0666 less the
  // umask). The temporary file is removed on every other way out.
  //
  // On failure returns false and LastError() says why in words a user understands.
  bool Open(int channel, const std::string& path, ChannelMode mode);
  // Output to the text screen at the cursor in the current colour ("SCRN:").
  bool OpenScreen(int channel);
  // Output collected for the printer; handed to the printer when the channel is closed.
  bool OpenPrinter(int channel);

  bool IsOpen(int channel) const;
  ChannelDevice Device(int channel) const;

  // Next line without its line end (CR LF, LF or CR); nothing at end of file.
  std::optional<std::string> ReadLine(int channel);
  // The same into `line`, whose storage is reused; false (and `line` empty) at end of file.
  bool ReadLine(int channel, std::string& line);
  // Next comma-separated field across line ends: leading blanks skipped, a field in double
  // quotes runs to the closing quote, otherwise to the next comma or line end, trailing blanks
  // dropped. Nothing at end of file.
  std::optional<std::string> ReadField(int channel);
  bool AtEnd(int channel);

  // Output: text and line ends ("\r\n" in files and for the printer, a new line on the screen).
  // Files and the printer take the bytes as they are (UTF-8), the screen CP437 bytes. The channel
  // keeps its current column (1-based, in characters) for advancing to a column.
  void Write(int channel, std::string_view text);
  void EndLine(int channel);
  int Column(int channel) const;
  // False once a write to the channel failed (disk full, device gone).
  bool Good(int channel) const;

  // Closing a printer channel submits what was collected; closing an Output or Append channel
  // commits what was written. False with LastError() when that failed.
  bool Close(int channel);
  void CloseAll();
  const std::string& LastError() const { return lastError_; }

 private:
  // An Input channel's file, read in large blocks; the end-of-file mark is left unread.
  class InputFile {
   public:
    static constexpr int END = -1;
    void Attach(int fd);
    void Close();
    int Next();  // the next byte, or END at the end of the file or its mark
    int Peek();  // the same, left unread
    void Skip() { ++position_; }  // the byte just peeked
    // The bytes buffered from the next one on, at least one unless at the end of the file.
    std::string_view Buffered();
    void Consume(std::size_t count) { position_ += count; }

   private:
    bool Fill();
    int fd_ = -1;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0, position_ = 0;
    bool ended_ = false;
  };
  struct Channel {
    ChannelDevice device = ChannelDevice::None;
    ChannelMode mode = ChannelMode::Input;
    std::FILE* file = nullptr;  // Output and Append
    InputFile input;
    std::string printerBuffer;
    std::string targetPath;  // Output and Append: the file itself, links resolved
    std::string tempPath;    // Output: the temporary file that replaces targetPath
    int pendingSlot = -1;    // Output: tempPath's entry in the pending temporary files
    long long appendStart = 0;  // Append: the file's size before
    bool created = false;       // Append: the file did not exist before
    int column = 1;
    bool good = true;
  };
  Channel* Get(int channel);
  bool OpenFile(Channel& ch, const std::string& path, ChannelMode mode);
  // The screen or the printer.
  bool OpenOutputDevice(int channel, ChannelDevice device);
  // Closes a file channel; commit false abandons what was written (Output, Append).
  bool Finish(Channel& ch, bool commit);
  const Channel* Get(int channel) const;
  VirtualPc& pc_;
  std::array<Channel, CHANNEL_COUNT> channels_{};
  std::string lastError_;
};

// Removes the temporary files of the process's unfinished Output channels. Uses only
// async-signal-safe calls, so a signal handler that ends the process without unwinding may call
// it; the channels' destructors remove them otherwise.
void RemovePendingTemporaryFiles() noexcept;

}  // namespace miradone
