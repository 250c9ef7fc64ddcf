#include "reports/interpretation_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "ground/blanks.h"
#include "ground/data_files.h"
#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "platform/ctrl_break.h"
#include "platform/text_reader.h"

namespace miradone {

std::string InterpretationKey(int transitingPoint, int aspectNumber, int natalPoint) {
  if (transitingPoint < 1 || transitingPoint > BODY_COUNT || natalPoint < 1 || natalPoint > BODY_COUNT ||
      aspectNumber < CONJUNCT || aspectNumber > OPPOSITE) {
    return {};
  }
  std::string key(BODY_NAMES[transitingPoint]);
  key += ' ';
  key += TrimTrailingBlanks(AspectName(aspectNumber));
  key += ' ';
  key += BODY_NAMES[natalPoint];
  return key;
}

InterpretationFile::InterpretationFile(std::string_view bytes) {
  const TextEncoding encoding = DetectEncoding(bytes);
  text_.reserve(bytes.size());
  TextReader reader(bytes);
  for (std::string line; reader.ReadLine(line);) {
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    if (encoding == TextEncoding::Utf8) {
      text_ += line;
    } else {
      text_ += DecodeText(line, encoding);
    }
    if (text_.size() > UINT32_MAX) throw std::length_error("interpretation file too large to index");
  }
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  starts_.shrink_to_fit();
  text_.shrink_to_fit();
  // A power of two, at most three quarters full.
  std::size_t capacity = 16;
  while (capacity * 3 < LineCount() * 4) capacity *= 2;
  slots_.assign(capacity, 0);
  const std::hash<std::string_view> hash;
  for (std::size_t k = 0; k < LineCount(); ++k) {
    if (k % 65536 == 0) CheckBreak();
    const std::string_view key = TrimLeadingBlanks(Line(k));
    for (std::size_t slot = hash(key) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      if (slots_[slot] == 0) {
        slots_[slot] = static_cast<std::uint32_t>(k + 1);
        break;
      }
      if (TrimLeadingBlanks(Line(slots_[slot] - 1)) == key) break;  // an earlier line reads so
    }
  }
}

std::optional<std::vector<std::string>> InterpretationFile::Text(std::string_view key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>()(key) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t match = slots_[slot] - 1;
    if (TrimLeadingBlanks(Line(match)) != key) continue;
    std::vector<std::string> text;
    for (std::size_t k = match + 1; k < LineCount() && !Line(k).empty(); ++k) text.emplace_back(Line(k));
    return text;
  }
  return std::nullopt;
}

namespace {

// A change to a file sets its change time to the clock's time (coarse, and on some file systems
// rounded to two seconds). A file whose change time is this much older than the moment before it
// was read shows any later change in its stamp; a newer one may be changed again within the same
// clock step, so it is not kept.
constexpr std::int64_t SETTLED_SECONDS = 3;

bool Settled(const FileStatus& stamp, const timespec& before) {
  const FileTime& changed = stamp.changed;
  return changed.seconds + SETTLED_SECONDS < before.tv_sec ||
         (changed.seconds + SETTLED_SECONDS == before.tv_sec && changed.nanoseconds < before.tv_nsec);
}

// A file kept is taken as it was, without looking at the file system again, for this long after
// it was last found unchanged: a report that looks up hundreds of texts within a few
// milliseconds checks each file about once, and an edit is seen by every lookup that comes
// later than this after the last check.
constexpr std::int64_t RECHECK_NANOSECONDS = 100'000'000;

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// After a failed open: no file there, or one that cannot be read, with the reason.
InterpretationLookup FailedOpen(const FileError& error) {
  InterpretationLookup result;
  if (error.missing) {
    result.outcome = InterpretationLookup::Outcome::NotFound;
  } else {
    result.outcome = InterpretationLookup::Outcome::Unreadable;
    result.error = error.reason;
  }
  return result;
}

// The file at `path` read whole, and its status as it was read.
FileResult<std::unique_ptr<const InterpretationFile>> ReadFile(const std::string& path, FileStatus& stamp) {
  const FileResult<FileContent> content = ReadWholeFile(path);
  if (!content) return content.Error();
  stamp = content->status;
  return std::make_unique<const InterpretationFile>(content->bytes);
}

// Files larger than this are not held in memory but searched line by line at every lookup.
constexpr std::int64_t LARGEST_KEPT_FILE = 16 << 20;

// The lookup in a file read as it is searched: the text after the first line that matches. The
// rest of the file is read for its encoding only when there is a text to decode.
InterpretationLookup SearchFile(const std::string& path, std::string_view key) {
  FileResult<InputFile> file = InputFile::Open(path);
  if (!file) return FailedOpen(file.Error());
  EncodingDetector encoding;
  TextReader reader(std::move(*file), [&encoding](std::string_view block) { encoding.Add(block); });
  InterpretationLookup result;
  result.outcome = reader.AtEnd() ? InterpretationLookup::Outcome::EmptyFile : InterpretationLookup::Outcome::NoKey;
  std::string line;
  while (result.outcome == InterpretationLookup::Outcome::NoKey && reader.ReadLine(line)) {
    if (TrimLeadingBlanks(line) == key) result.outcome = InterpretationLookup::Outcome::Text;
  }
  if (result.outcome == InterpretationLookup::Outcome::Text) {
    while (reader.ReadLine(line) && !line.empty()) result.text.push_back(line);
    reader.ReadToEnd();
    for (std::string& text : result.text) text = DecodeText(text, encoding.Encoding());
  }
  return result;
}

InterpretationLookup Find(const InterpretationFile& file, std::string_view key) {
  InterpretationLookup result;
  if (file.Empty()) {
    result.outcome = InterpretationLookup::Outcome::EmptyFile;
  } else if (auto text = file.Text(key)) {
    result.outcome = InterpretationLookup::Outcome::Text;
    result.text = std::move(*text);
  } else {
    result.outcome = InterpretationLookup::Outcome::NoKey;
  }
  return result;
}

}  // namespace

InterpretationLookup InterpretationTexts::LookUp(const std::string& fileName, const std::string& directory,
                                                 std::string_view key) {
  const std::int64_t now = MonotonicNanoseconds();
  const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const KeptFile& file) {
    return file.fileName == fileName && file.directory == directory;
  });
  if (kept != kept_.end() && now - kept->checkedAt < RECHECK_NANOSECONDS) return Find(*kept->file, key);

  // The working directory is looked at with the file: a relative name is found from it.
  std::error_code noDirectory;  // the working directory is gone: the name alone tells
  const std::filesystem::path workingDirectory = std::filesystem::current_path(noDirectory);
  timespec before{};
  clock_gettime(CLOCK_REALTIME, &before);
  const DataFileLocation location = LocateDataFile(fileName, directory);
  const FileStatus* stamp = location.status && location.status->IsRegular() ? &*location.status : nullptr;
  if (kept != kept_.end() && kept->workingDirectory == workingDirectory.native() && stamp &&
      kept->path == location.path && kept->stamp == *stamp) {
    kept->checkedAt = now;
    return Find(*kept->file, key);
  }
  if (kept != kept_.end()) kept_.erase(kept);
  if (stamp && stamp->size > LARGEST_KEPT_FILE) return SearchFile(location.path, key);
  FileStatus readStamp;
  FileResult<std::unique_ptr<const InterpretationFile>> file = ReadFile(location.path, readStamp);
  if (!file) return FailedOpen(file.Error());
  const InterpretationLookup found = Find(**file, key);
  if (stamp && Settled(readStamp, before)) {
    kept_.push_back(
        KeptFile{directory, fileName, workingDirectory.native(), location.path, readStamp, now, std::move(*file)});
  }
  return found;
}

}  // namespace miradone
