// Interpretation files: the key of a transit aspect and its text in SUN.TXT, MERCURY.TXT, ...
//
// A file is a sequence of records: a key line, the text lines, then an empty line (length 0; a
// line of blanks is a text line). Lines end in CR LF. The file is read as the file channels read
// any text file (a line ends at CR LF, LF or a bare CR; a longer line comes in pieces of 255
// characters; Ctrl-Z ends the file: TextReader), and each piece counts as a line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace miradone {

// "Sun Square Moon": transiting body name, aspect name without its trailing blanks, natal body
// name, separated by single blanks. Bodies 1..10, aspects 2..6 (Conjunct..Opposite); any other
// number gives an empty key.
std::string InterpretationKey(int transitingPoint, int aspectNumber, int natalPoint);

// The lines of one interpretation file with the first line that matches each key. A line matches
// a key when, after its leading blanks are removed, it equals the key exactly: case matters and
// trailing blanks on the line prevent a match.
class InterpretationFile {
 public:
  // The file's bytes, split into lines as TextReader splits them and decoded in the encoding all
  // of them show (DetectEncoding).
  explicit InterpretationFile(std::string_view bytes);
  // The lines and the index view the text the object holds: it stays where it was made.
  InterpretationFile(const InterpretationFile&) = delete;
  InterpretationFile& operator=(const InterpretationFile&) = delete;

  bool Empty() const { return starts_.size() <= 1; }
  // The text after the first line that matches `key`, up to an empty line or the end of the
  // file; nothing when no line matches.
  std::optional<std::vector<std::string>> Text(std::string_view key) const;

 private:
  std::size_t LineCount() const { return starts_.size() - 1; }
  std::string_view Line(std::size_t k) const {
    return std::string_view(text_).substr(starts_[k], starts_[k + 1] - starts_[k]);
  }
  // The index costs a few bytes a line, so that a file of millions of short lines takes a small
  // multiple of its size: offsets into the one text, and a hash table of line numbers.
  std::string text_;                    // the lines in UTF-8, one after another
  std::vector<std::uint32_t> starts_;   // where each line begins in text_, then text_'s size
  // Open addressing, linear probing: 0 for a free slot, else 1 + the first line that reads, without
  // its leading blanks, as no earlier line of the slot's probe sequence does.
  std::vector<std::uint32_t> slots_;
};

struct InterpretationLookup {
  enum class Outcome { Text, EmptyFile, NoKey, NotFound, Unreadable };
  Outcome outcome = Outcome::NotFound;
  std::vector<std::string> text;  // Text: the lines
  std::string error;              // Unreadable: why (FileError's reason)
};

// The interpretation files a caller has read, kept for its further lookups (one transit list,
// one export).
//
// A file is read once and kept, and read again when it is found replaced or changed (the working
// directory, its path, inode, size or times differ); the file system is looked at again only when
// the file was last found unchanged more than a tenth of a second before, so a long report checks
// it rarely and a change is seen by the lookups that follow it by more than that. A file changed
// too recently to tell a later change by its times is not kept but read at every lookup, as are
// files that cannot be read. A file larger than 16 MiB is not held but searched as it is read, at
// every lookup.
class InterpretationTexts {
 public:
  // Looks up `key` in the data file `fileName`, found as DataFilePath finds it in `directory`
  // from the current working directory.
  InterpretationLookup LookUp(const std::string& fileName, const std::string& directory, std::string_view key);

 private:
  struct KeptFile {
    std::string directory, fileName;  // as looked up
    std::string workingDirectory;     // the one it was found from
    std::string path;                 // where it was found
    FileStatus stamp;
    std::int64_t checkedAt;  // when last found unchanged, on the monotonic clock in nanoseconds
    std::unique_ptr<const InterpretationFile> file;
  };
  std::vector<KeptFile> kept_;  // a few: one file for each transiting planet
};

}  // namespace miradone
