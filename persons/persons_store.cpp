#include "persons/persons_store.h"

#include <algorithm>
#include <utility>

#include "ground/number_format.h"
#include "persons/form_checks.h"
#include "platform/text_reader.h"

namespace miradone {

namespace {

std::string* FieldsOf(PersonRecord& record, int k) {
  std::string* fields[] = {&record.nameText,  &record.dateText,      &record.timeText,    &record.amPmText,
                           &record.zoneText,  &record.longitudeText, &record.latitudeText};
  return fields[k];
}
constexpr int FIELDS = 7;

// One record as the list reads it; false when the file ended inside it.
bool ReadStoredRecord(TextReader& in, PersonRecord& record) {
  for (int k = 0; k < FIELDS; ++k) {
    std::optional<std::string> text = in.ReadField();
    if (!text) return false;
    *FieldsOf(record, k) = std::move(*text);
  }
  return true;
}

std::string FirstLineEnd(std::string_view bytes) {
  const std::size_t at = bytes.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\r\n";
  if (bytes[at] == '\n') return "\n";
  return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Records in the bytes, counted as the list reads them but without a limit.
int CountRecords(std::string_view bytes) {
  TextReader in(bytes);
  int count = 0;
  PersonRecord record;
  while (!in.AtEnd()) {
    ++count;
    ReadStoredRecord(in, record);
  }
  return count;
}

}  // namespace

int PersonsFileImage::Damaged() const {
  int damaged = 0;
  for (const StoredRecord& stored : records) damaged += stored.damaged;
  return damaged;
}

PersonsFileImage ParsePersonsFile(std::string bytes) {
  PersonsFileImage image;
  image.bytes = std::move(bytes);
  image.encoding = DetectEncoding(image.bytes);
  image.lineEnd = FirstLineEnd(image.bytes);
  TextReader in(image.bytes);
  while (!in.AtEnd()) {
    StoredRecord& stored = image.records.emplace_back();
    stored.start = in.Offset();
    stored.damaged = !ReadStoredRecord(in, stored.record);
    stored.end = in.Offset();
    if (image.encoding == TextEncoding::Cp437) {
      for (int k = 0; k < FIELDS; ++k) *FieldsOf(stored.record, k) = DecodeText(*FieldsOf(stored.record, k), image.encoding);
    }
  }
  image.recordsEnd = in.Offset();
  return image;
}

std::string PersonsFileLine(const PersonRecord& record) {
  // The reader skips line ends before a field, so an empty last field (possible only for data
  // taken from a damaged file) is written as an empty quoted field to keep the record whole.
  std::string latitude = PersonsFileField(record.latitudeText);
  if (latitude.find_first_not_of(" \t") == std::string::npos) latitude = "\"\"";
  return PersonsFileField(record.nameText) + "," + PersonsFileField(record.dateText) + "," +
         PersonsFileField(record.timeText) + "," + PersonsFileField(record.amPmText) + "," +
         PersonsFileField(record.zoneText) + "," + PersonsFileField(record.longitudeText) + "," + latitude;
}

PersonRecord RecordOfBirthData(const BirthData& b) {
  return PersonRecord{b.personName,         b.birthDateText,    FormatWriteNumber(b.birthTime), b.amPmLetter,
                      FormatWriteNumber(b.timeZone), b.longitudeEntry, b.latitudeEntry};
}

std::string PastTheLimit(const std::string& fileName, int count, int more) {
  if (count + more <= PERSONS_FILE_LIMIT) return "";
  return fileName + " holds " + std::to_string(count) + " persons; it can hold " + std::to_string(PERSONS_FILE_LIMIT) +
         " at most";
}

FileResult<PersonsFileChange> PersonsFileChange::Begin(const std::string& path, std::chrono::milliseconds patience) {
  // The lock comes first: the file is read only once no other writer can change it.
  FileResult<FileLock> lock = FileLock::Take(path, patience);
  if (!lock) return lock.Error();
  PersonsFileChange change(std::move(*lock));
  change.path_ = path;
  FileResult<FileContent> content = ReadWholeFile(path);
  if (content) {
    change.exists_ = true;
    change.bytes_ = std::move(content->bytes);
    change.encoding_ = DetectEncoding(change.bytes_);
    change.count_ = CountRecords(change.bytes_);
  } else if (!PathMissing(path)) {
    return content.Error();
  }
  return change;
}

std::string PersonsFileChange::Name() const { return BaseName(path_); }

FileOutcome PersonsFileChange::Append(const std::vector<PersonRecord>& records) {
  if (std::string why = PastTheLimit(Name(), count_, static_cast<int>(records.size())); !why.empty()) {
    return FileError{why};
  }
  // A last line without its line end (a file edited by hand) is ended first, so that the record
  // does not run into it; a file of a UTF-8 byte-order mark alone has no line.
  const char last = bytes_.empty() || bytes_ == "\xEF\xBB\xBF" ? '\n' : bytes_.back();
  std::string added = last != '\n' && last != '\r' ? "\r\n" : "";
  for (const PersonRecord& record : records) {
    added += EncodeText(PersonsFileLine(record), encoding_);
    added += "\r\n";
  }
  EncodingDetector judged;
  judged.Add(bytes_);
  judged.Add(added);
  if (judged.Encoding() != encoding_) {
    return FileError{"the record would change how " + Name() + " is read (" +
                     (encoding_ == TextEncoding::Utf8 ? "UTF-8" : "code page 437") + ")"};
  }
  FileOutcome written = exists_ ? AppendToFile(path_, added) : Replace(added);
  if (written) {
    bytes_ += added;
    exists_ = true;
    count_ += static_cast<int>(records.size());
  }
  return written;
}

FileOutcome PersonsFileChange::Replace(std::string_view bytes) {
  FileResult<OutputFile> out = OutputFile::Replace(path_);
  if (!out) return out.Error();
  if (FileOutcome written = out->Write(bytes); !written) return written;
  return out->Commit();
}

// The bytes of the file with the records of `image` given in `records` (null: deleted) and
// `added` after them; the records not touched keep their bytes.
std::string RewrittenBytes(const PersonsFileImage& image, const std::vector<const PersonRecord*>& records,
                      const std::vector<PersonRecord>& added) {
  std::string bytes;
  bytes.reserve(image.bytes.size() + 128 * (added.size() + 1));
  const auto line = [&](const PersonRecord& r) { return EncodeText(PersonsFileLine(r), image.encoding) + image.lineEnd; };
  std::size_t at = 0;
  for (std::size_t k = 0; k < image.records.size(); ++k) {
    const StoredRecord& stored = image.records[k];
    bytes.append(image.bytes, at, stored.start - at);
    at = stored.end;
    if (records[k] == &stored.record) {
      bytes.append(image.bytes, stored.start, stored.end - stored.start);
    } else if (records[k] != nullptr) {
      // Blank lines before the record stay; the record and its line end are new.
      const std::size_t first = image.bytes.find_first_not_of(" \t\r\n", stored.start);
      bytes.append(image.bytes, stored.start, std::min(first, stored.end) - stored.start);
      bytes += line(*records[k]);
    }
  }
  // What follows the records (an end-of-file mark and after it) stays where it is.
  std::string tail = image.bytes.substr(at);
  if (!added.empty()) {
    const char last = bytes.empty() ? '\n' : bytes.back();
    if (last != '\n' && last != '\r') bytes += image.lineEnd;
    for (const PersonRecord& r : added) bytes += line(r);
  }
  return bytes + tail;
}

std::string EncodingChange(const PersonsFileImage& image, const std::string& bytes) {
  if (DetectEncoding(bytes) == image.encoding) return "";
  return "the change would alter how NAMES.FIL's encoding is read";
}

std::vector<const PersonRecord*> Unchanged(const PersonsFileImage& image) {
  std::vector<const PersonRecord*> records;
  for (const StoredRecord& stored : image.records) records.push_back(&stored.record);
  return records;
}

}  // namespace miradone
