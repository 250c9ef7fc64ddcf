#include "platform/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ctrl_break.h"

namespace miradone {

namespace {

constexpr int END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends a text file
constexpr std::size_t INPUT_BLOCK = 64 * 1024;

// True when one of the eight bytes at `p` is below 0x20.
bool HasControlByte(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t ONES = 0x0101010101010101, HIGH = 0x8080808080808080;
  return ((word - 0x20 * ONES) & ~word & HIGH) != 0;
}

// A UTF-8 byte-order mark, which a file may begin with; it is not text.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::size_t ByteOrderMarkLength(const char* data, std::size_t size) {
  return std::string_view(data, size).starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
}

}  // namespace

TextReader::TextReader(std::string_view bytes)
    : data_(bytes.data()), size_(bytes.size()), position_(ByteOrderMarkLength(bytes.data(), bytes.size())) {}

TextReader::TextReader(InputFile file, std::function<void(std::string_view)> seen)
    : file_(std::move(file)),
      seen_(std::move(seen)),
      block_(new char[INPUT_BLOCK]),  // left uninitialized: Fill writes it
      moreBlocks_(true) {}

bool TextReader::Fill() {
  if (position_ < size_) return true;
  if (!moreBlocks_) return false;
  const FileResult<std::size_t> count = file_->Read(block_.get(), INPUT_BLOCK);
  data_ = block_.get();
  size_ = count ? *count : 0;
  position_ = 0;
  if (size_ == 0) {
    moreBlocks_ = false;
    return false;
  }
  if (seen_) seen_(std::string_view(data_, size_));
  if (firstBlock_) position_ = ByteOrderMarkLength(data_, size_);
  firstBlock_ = false;
  return position_ < size_ || Fill();
}

int TextReader::Peek() {
  if (!Fill()) return END;
  const int c = static_cast<unsigned char>(data_[position_]);
  return c == END_OF_FILE_MARK ? END : c;
}

int TextReader::Next() {
  const int c = Peek();
  if (c != END) ++position_;
  return c;
}

std::string_view TextReader::Buffered() {
  if (!Fill()) return {};
  return std::string_view(data_ + position_, size_ - position_);
}

void TextReader::FinishLineEnd(int c) {
  if (c == '\r' && Peek() == '\n') Skip();
}

bool TextReader::ReadLine(std::string& line) {
  CheckBreak();
  line.clear();
  if (Peek() == END) return false;
  for (;;) {
    // The ordinary bytes of the block up to the piece's length at once.
    const std::string_view block = Buffered();
    if (block.empty()) break;
    const std::size_t limit = std::min(block.size(), MAX_PIECE - line.size());
    // Every byte that ends the piece is a control character: eight bytes at a time are passed
    // over while none of them is one.
    std::size_t k = 0;
    while (k + 8 <= limit && !HasControlByte(block.data() + k)) k += 8;
    for (; k < limit; ++k) {
      const unsigned char c = static_cast<unsigned char>(block[k]);
      if (c < 0x20 && (c == '\n' || c == '\r' || c == END_OF_FILE_MARK)) break;
    }
    line.append(block.data(), k);
    Consume(k);
    if (k < limit) {
      const int c = Next();
      if (c == END) break;
      FinishLineEnd(c);
      break;
    }
    if (line.size() >= MAX_PIECE) {
      // Keep a line end that follows at once with this piece.
      const int after = Peek();
      if (after == '\r' || after == '\n') FinishLineEnd(Next());
      break;
    }
  }
  return true;
}

std::optional<std::string> TextReader::ReadField() {
  CheckBreak();
  int c;
  // Blanks and line ends before a field are skipped.
  do {
    c = Next();
  } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
  if (c == END) return std::nullopt;
  std::string field;
  if (c == '"') {
    // To the closing quote, across line ends (which are dropped); then up to the separator.
    for (;;) {
      c = Next();
      if (c == END || c == '"') break;
      if (c == '\r' || c == '\n') continue;
      field += static_cast<char>(c);
      if (field.size() >= MAX_PIECE) break;
    }
    if (c == '"') {
      for (;;) {
        c = Next();
        if (c == END || c == ',') break;
        if (c == '\r' || c == '\n') {
          FinishLineEnd(c);
          break;
        }
      }
    }
    return field;
  }
  for (;;) {
    if (c == END || c == ',') break;
    if (c == '\r' || c == '\n') {
      FinishLineEnd(c);
      break;
    }
    field += static_cast<char>(c);
    if (field.size() >= MAX_PIECE) break;
    c = Next();
  }
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  return field;
}

bool TextReader::AtEnd() {
  CheckBreak();
  return Peek() == END;
}

void TextReader::ReadToEnd() {
  position_ = size_;
  while (Fill()) position_ = size_;
}

}  // namespace miradone
