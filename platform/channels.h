// Numbered sequential file channels of the virtual PC; the reports write through channel 1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/text_reader.h"

namespace miradone {

struct VirtualPc;

enum class ChannelMode { Input, Output, Append };
enum class ChannelDevice { None, File, Screen, Printer };

class FileChannels {
 public:
  static constexpr int CHANNEL_COUNT = 4;  // channels 1..3
  explicit FileChannels(VirtualPc& pc) : pc_(pc) {}
  ~FileChannels();
  // Each open channel owns its file: a copy would close it twice.
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens a disk file as InputFile (Input), OutputFile::Replace (Output) or OutputFile::Append
  // (Append) open it: only a regular file is read or written (opening never blocks), a symbolic
  // link is followed to the file it names, and what Output or Append write stays only when Close
  // succeeds. A channel destroyed while open abandons what it wrote.
  //
  // On failure returns false and LastError() says why in words a user understands.
  bool Open(int channel, const std::string& path, ChannelMode mode);
  // Output to the text screen at the cursor in the current colour ("SCRN:").
  bool OpenScreen(int channel);
  // Output collected for the printer; handed to the printer when the channel is closed.
  bool OpenPrinter(int channel);

  bool IsOpen(int channel) const;
  ChannelDevice Device(int channel) const;

  // An Input channel reads as TextReader does. The next line without its line end (CR LF, LF or
  // CR); nothing at end of file.
  std::optional<std::string> ReadLine(int channel);
  // The same into `line`, whose storage is reused; false (and `line` empty) at end of file.
  bool ReadLine(int channel, std::string& line);
  // Next comma-separated field across line ends (see TextReader::ReadField). Nothing at end of
  // file.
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
  struct Channel {
    ChannelDevice device = ChannelDevice::None;
    ChannelMode mode = ChannelMode::Input;
    std::optional<TextReader> input;   // Input
    std::optional<OutputFile> output;  // Output and Append
    std::string printerBuffer;
    int column = 1;
    bool good = true;
  };
  Channel* Get(int channel);
  // The screen or the printer.
  bool OpenOutputDevice(int channel, ChannelDevice device);
  const Channel* Get(int channel) const;
  // The reader of an Input channel, or nothing.
  TextReader* Input(int channel);
  VirtualPc& pc_;
  std::array<Channel, CHANNEL_COUNT> channels_{};
  std::string lastError_;
};

}  // namespace miradone
