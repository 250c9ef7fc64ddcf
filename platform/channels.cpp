/*
 * Gives disk files, the screen and the printer one numbered interface. Each slot carries its
 * device, mode, reader or writer, column and error flag, and a slot whose device is None is
 * closed. Open fills a free slot, the read and write calls act according to its device, and Close
 * commits or submits the output before emptying the slot. Failures leave their reason in
 * lastError_, which all channels share.
 */
#include "platform/channels.h"

#include "platform/virtual_pc.h"

namespace miradone {

FileChannels::~FileChannels() {
  // Writing that was not finished by Close is abandoned (the files' destructors undo it); a print
  // job cut short (Ctrl-Break) is not submitted.
  for (auto& ch : channels_) ch = Channel{};
}

// Slot 0 exists in the array but is never handed out, so a channel number is its own index and
// only 1 to 3 pass.
FileChannels::Channel* FileChannels::Get(int channel) {
  if (channel < 1 || channel >= CHANNEL_COUNT) return nullptr;
  return &channels_[channel];
}

const FileChannels::Channel* FileChannels::Get(int channel) const {
  if (channel < 1 || channel >= CHANNEL_COUNT) return nullptr;
  return &channels_[channel];
}

TextReader* FileChannels::Input(int channel) {
  Channel* ch = Get(channel);
  if (ch == nullptr || ch->device != ChannelDevice::File || ch->mode != ChannelMode::Input) return nullptr;
  return &*ch->input;
}

bool FileChannels::Open(int channel, const std::string& path, ChannelMode mode) {
  Channel* ch = Get(channel);
  if (ch == nullptr) {
    lastError_ = "Bad file number " + std::to_string(channel);
    return false;
  }
  // An open channel is not closed implicitly: the caller must Close it before the number can be
  // used again.
  if (ch->device != ChannelDevice::None) {
    lastError_ = "File already open";
    return false;
  }
  if (path.empty()) {
    lastError_ = "Bad file name";
    return false;
  }
  // Built aside and moved into the slot only once the file is open, so a failed open leaves the
  // channel closed.
  Channel opened;
  opened.device = ChannelDevice::File;
  opened.mode = mode;
  if (mode == ChannelMode::Input) {
    FileResult<InputFile> file = InputFile::Open(path);
    if (!file) {
      lastError_ = file.Error().reason;
      return false;
    }
    opened.input.emplace(std::move(*file));
  } else {
    FileResult<OutputFile> file = mode == ChannelMode::Output ? OutputFile::Replace(path) : OutputFile::Append(path);
    if (!file) {
      lastError_ = file.Error().reason;
      return false;
    }
    opened.output.emplace(std::move(*file));
  }
  *ch = std::move(opened);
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

std::optional<std::string> FileChannels::ReadLine(int channel) {
  std::string line;
  if (!ReadLine(channel, line)) return std::nullopt;
  return line;
}

bool FileChannels::ReadLine(int channel, std::string& line) {
  if (TextReader* in = Input(channel)) return in->ReadLine(line);
  // Without a reader the call reports end of file, but a pending break is still thrown first.
  CheckBreak();
  line.clear();
  return false;
}

std::optional<std::string> FileChannels::ReadField(int channel) {
  if (TextReader* in = Input(channel)) return in->ReadField();
  CheckBreak();
  return std::nullopt;
}

bool FileChannels::AtEnd(int channel) {
  if (TextReader* in = Input(channel)) return in->AtEnd();
  CheckBreak();
  return true;
}

void FileChannels::Write(int channel, std::string_view text) {
  CheckBreak();
  Channel* ch = Get(channel);
  // Output to a closed, invalid or input channel is dropped without an error.
  if (ch == nullptr || ch->device == ChannelDevice::None || ch->mode == ChannelMode::Input) return;
  switch (ch->device) {
    case ChannelDevice::Screen:
      pc_.text.Print(text);
      // The screen keeps its own cursor, which Column asks, so the slot's column is not advanced
      // for it.
      return;
    case ChannelDevice::Printer:
      ch->printerBuffer.append(text);
      break;
    case ChannelDevice::File:
      if (FileOutcome written = ch->output->Write(text); !written) {
        // Stays false until the slot is emptied, even if later writes succeed.
        ch->good = false;
        lastError_ = written.Error().reason;
      }
      break;
    case ChannelDevice::None:
      return;
  }
  // Counts characters, not bytes: "é" is C3 A9 in UTF-8, and only C3 advances the column, because
  // A9 has the continuation pattern 10xxxxxx.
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
  // Going through Write brings the break check and sets the column back to 1.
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
  // Closing a closed channel counts as success, so CloseAll can run over every slot.
  if (ch == nullptr || ch->device == ChannelDevice::None) return true;
  bool ok = true;
  if (ch->output) {
    if (FileOutcome committed = ch->output->Commit(); !committed) {
      ok = false;
      lastError_ = committed.Error().reason;
    }
  } else if (ch->device == ChannelDevice::Printer && !ch->printerBuffer.empty()) {
    std::string error;
    if (!pc_.printer.Submit(ch->printerBuffer, error)) {
      ok = false;
      lastError_ = error;
    }
  }
  *ch = Channel{};
  // The slot has been emptied even when ok is false, so a failed commit or print job cannot be
  // retried through it.
  return ok;
}

void FileChannels::CloseAll() {
  for (int k = 1; k < CHANNEL_COUNT; ++k) Close(k);
}

}  // namespace miradone
