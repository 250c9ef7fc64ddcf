// NAMES.FIL for the writers that change it: the file's records with the bytes each takes, and the
// changes, each made with the file's lock held (FileLock, ".NAMES.FIL.lock") from before the file
// is read until the fsync'd append or the rename, so that two programs never lose each other's
// records.
//
// A change keeps the file's encoding (UTF-8 or code page 437), its line ends and every record it
// does not touch byte for byte; it never writes a record that would change how the file's
// encoding is judged, nor a record past PERSONS_FILE_LIMIT. A file that is not there yet is
// written whole through a temporary file and a rename, so an interrupted first save leaves none.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace miradone {

// How long a writer waits for another one to finish before it gives up.
inline constexpr std::chrono::milliseconds PERSONS_LOCK_PATIENCE{10000};

// A record of the persons file and the bytes it takes there.
struct StoredRecord {
  PersonRecord record;  // UTF-8
  // Its bytes: from the end of the record before (blank lines before it included) to the end of
  // its line end.
  std::size_t start = 0, end = 0;
  bool damaged = false;  // the file ends inside it
};

// The records of a persons file's bytes, as the list reads them but without a limit.
struct PersonsFileImage {
  std::string bytes;
  TextEncoding encoding = TextEncoding::Utf8;
  std::string lineEnd = "\r\n";  // the file's first line end; CR LF for a file without one
  std::vector<StoredRecord> records;
  // Where the records end: what follows (the end-of-file mark and after it) is kept as it is.
  std::size_t recordsEnd = 0;
  int Damaged() const;
};
PersonsFileImage ParsePersonsFile(std::string bytes);

// The line a record is written as, without its line end: each text made fit for its field
// (PersonsFileField), so that it reads back as one record.
std::string PersonsFileLine(const PersonRecord& record);
// The record the save writes for the birth data (time and zone as the save writes numbers).
PersonRecord RecordOfBirthData(const BirthData& birthData);

// The persons file open for one change: the lock taken, then the file read.
class PersonsFileChange {
 public:
  // Takes the lock of `path` (waiting up to `patience`) and reads the file. Only a file that is
  // not there counts as missing (a new file); one that cannot be examined or read is an error.
  static FileResult<PersonsFileChange> Begin(const std::string& path,
                                             std::chrono::milliseconds patience = PERSONS_LOCK_PATIENCE);

  bool Exists() const { return exists_; }
  // The file's bytes, encoding and records counted (not split: Image() does that).
  const std::string& Bytes() const { return bytes_; }
  TextEncoding Encoding() const { return encoding_; }
  int RecordCount() const { return count_; }
  PersonsFileImage Image() const { return ParsePersonsFile(bytes_); }

  // Appends the records in the file's encoding (characters code page 437 lacks take their
  // nearest form there), ending an open last line first. Refused with the reason when the file
  // would hold more than PERSONS_FILE_LIMIT records or its encoding would be judged otherwise;
  // the file is then unchanged. A file that is not there is created with just these records.
  FileOutcome Append(const std::vector<PersonRecord>& records);
  // Puts `bytes` in the place of the file (temporary file, fsync, rename; a link followed, the
  // permissions kept).
  FileOutcome Replace(std::string_view bytes);

 private:
  PersonsFileChange(FileLock lock) : lock_(std::move(lock)) {}
  std::string Name() const;

  FileLock lock_;
  std::string path_;
  bool exists_ = false;
  std::string bytes_;
  TextEncoding encoding_ = TextEncoding::Utf8;
  int count_ = 0;
};

// The bytes of the file with its records replaced by `records` (one for each record of the
// image, in order: the image's own record keeps its bytes, another one is written in its place
// in the file's encoding and line end, nullptr deletes it) and `added` after them. Blank lines
// before a record and what follows the records (an end-of-file mark and after it) stay.
std::string RewrittenBytes(const PersonsFileImage& image, const std::vector<const PersonRecord*>& records,
                           const std::vector<PersonRecord>& added);
// The image's own records, each kept as it is, for RewrittenBytes.
std::vector<const PersonRecord*> Unchanged(const PersonsFileImage& image);
// Why `bytes` cannot replace the file: their encoding would be judged otherwise than the
// image's; empty when they can.
std::string EncodingChange(const PersonsFileImage& image, const std::string& bytes);

// Why the persons file cannot take `more` records besides the `count` it holds; empty when it can.
std::string PastTheLimit(const std::string& fileName, int count, int more = 1);

}  // namespace miradone
