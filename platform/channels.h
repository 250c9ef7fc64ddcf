// Numbered sequential file channels: 1 is the report channel, 2 the persons and interpretation files.
#pragma once

#include <array>
#include <cstdio>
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

  // Opens a disk file; Append creates the file when it is missing. Output writes a temporary file
  // beside the target that replaces it only when the channel is closed, so an interrupted or
  // failed write leaves the earlier file whole. On failure returns false and LastError() says why
  // in words a user understands.
  bool Open(int channel, const std::string& path, ChannelMode mode);
  // Output to the text screen at the cursor in the current colour ("SCRN:").
  bool OpenScreen(int channel);
  // Output collected for the printer; handed to the printer when the channel is closed.
  bool OpenPrinter(int channel);

  bool IsOpen(int channel) const;
  ChannelDevice Device(int channel) const;

  // Next line without its line end (CR LF, LF or CR); nothing at end of file.
  std::optional<std::string> ReadLine(int channel);
  // Next comma-separated field across line ends: leading blanks skipped, a field in double
  // quotes runs to the closing quote, otherwise to the next comma or line end, trailing blanks
  // dropped. Nothing at end of file.
  std::optional<std::string> ReadField(int channel);
  bool AtEnd(int channel);

  // Output: text (CP437 bytes) and line ends ("\r\n" in files and for the printer, a new line on
  // the screen). The channel keeps its current column (1-based) for advancing to a column.
  void Write(int channel, std::string_view cp437);
  void EndLine(int channel);
  int Column(int channel) const;
  // False once a write to the channel failed (disk full, device gone).
  bool Good(int channel) const;

  // Closing a printer channel submits what was collected; false with LastError() when the
  // printer refused it.
  bool Close(int channel);
  void CloseAll();
  const std::string& LastError() const { return lastError_; }

 private:
  struct Channel {
    ChannelDevice device = ChannelDevice::None;
    ChannelMode mode = ChannelMode::Input;
    std::FILE* file = nullptr;
    std::string printerBuffer;
    std::string targetPath;  // Output: the file that the finished temporary file replaces
    std::string tempPath;
    int column = 1;
    bool good = true;
  };
  Channel* Get(int channel);
  const Channel* Get(int channel) const;
  VirtualPc& pc_;
  std::array<Channel, CHANNEL_COUNT> channels_{};
  std::string lastError_;
};

}  // namespace miradone
