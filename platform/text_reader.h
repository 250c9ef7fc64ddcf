// Lines and fields of a text file, split as the PC read a sequential text file: a line ends at
// CR LF, LF or a bare CR; a longer line comes in pieces of 255 characters; Ctrl-Z (or the last
// byte) ends the file. A UTF-8 byte-order mark at the start of the file is skipped. The file
// channels read their input through it, and so does every reader of the program's text files.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace miradone {

class TextReader {
 public:
  // Longer lines and fields come in pieces of this length.
  static constexpr std::size_t MAX_PIECE = 255;

  // Bytes held in memory, which must outlive the reader.
  explicit TextReader(std::string_view bytes);
  // A file read from where it stands, in blocks of 64 KiB. `seen`, when given, is shown every block
  // as it is read, the end-of-file mark and what follows it included (see ReadToEnd); a read
  // error ends the file as its end does.
  explicit TextReader(InputFile file, std::function<void(std::string_view)> seen = {});

  // Each read checks the break flag first (CheckBreak).
  //
  // The next line without its line end; false (and `line` empty) at the end of the file. A piece
  // of 255 characters followed at once by a line end takes the line end with it.
  bool ReadLine(std::string& line);
  // The next comma-separated field across line ends: leading blanks and line ends skipped, a
  // field in double quotes runs to the closing quote (line ends inside dropped) and then to the
  // separator, otherwise to the next comma or line end, trailing blanks dropped. Nothing at the
  // end of the file.
  std::optional<std::string> ReadField();
  bool AtEnd();
  // Reads the file to its last byte, past an end-of-file mark, for `seen`; the reader is then at
  // the end.
  void ReadToEnd();
  // For a reader of bytes in memory: how many of them have been read.
  std::size_t Offset() const { return position_; }

 private:
  static constexpr int END = -1;
  bool Fill();
  int Peek();  // the next byte, or END at the end of the file or its mark; left unread
  int Next();  // the same, read
  void Skip() { ++position_; }  // the byte just peeked
  // The bytes buffered from the next one on, at least one unless at the end of the file.
  std::string_view Buffered();
  void Consume(std::size_t count) { position_ += count; }
  // Reads the rest of a line end whose first character c was read (CR LF counts as one).
  void FinishLineEnd(int c);

  std::optional<InputFile> file_;
  std::function<void(std::string_view)> seen_;
  std::unique_ptr<char[]> block_;
  const char* data_ = nullptr;
  std::size_t size_ = 0, position_ = 0;
  bool moreBlocks_ = false;
  bool firstBlock_ = true;  // the next block read is the file's first
};

}  // namespace miradone
