#include "reports/interpretation_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>

#include "ground/blanks.h"
#include "ground/data_files.h"
#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "platform/channels.h"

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

InterpretationFile::InterpretationFile(std::vector<std::string> lines) : lines_(std::move(lines)) {
  for (std::size_t k = 0; k < lines_.size(); ++k) firstMatch_.emplace(TrimLeadingBlanks(lines_[k]), k);
}

std::optional<std::vector<std::string>> InterpretationFile::Text(std::string_view key) const {
  const auto match = firstMatch_.find(std::string(key));
  if (match == firstMatch_.end()) return std::nullopt;
  std::vector<std::string> text;
  for (std::size_t k = match->second + 1; k < lines_.size() && !lines_[k].empty(); ++k) text.push_back(lines_[k]);
  return text;
}

namespace {

// What tells one version of a regular file from another.
struct FileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

std::optional<FileStamp> StampOf(const DataFileLocation& location) {
  const struct stat& info = location.status;
  if (!location.found || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// A change to a file sets its change time to the clock's time (coarse, and on some file systems
// rounded to two seconds). A file whose change time is this much older than the moment before it
// was read shows any later change in its stamp; a newer one may be changed again within the same
// clock step, so it is not kept.
constexpr time_t SETTLED_SECONDS = 3;

bool Settled(const FileStamp& stamp, const timespec& before) {
  const timespec& changed = stamp.changed;
  return changed.tv_sec + SETTLED_SECONDS < before.tv_sec ||
         (changed.tv_sec + SETTLED_SECONDS == before.tv_sec && changed.tv_nsec < before.tv_nsec);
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

struct KeptFile {
  std::string path;  // where the file was found
  FileStamp stamp;
  std::int64_t checkedAt;  // MonotonicNanoseconds
  std::shared_ptr<const InterpretationFile> file;
};

// By the working directory, the directory and the file name: what finding the file depends on.
std::unordered_map<std::string, KeptFile>& KeptFiles() {
  static std::unordered_map<std::string, KeptFile> files;
  return files;
}

std::string KeptFileKey(const std::string& fileName, const std::string& directory) {
  std::string key;
  char workingDirectory[PATH_MAX];
  if (getcwd(workingDirectory, sizeof workingDirectory) != nullptr) key = workingDirectory;
  key += '\0';
  key += directory;
  key += '\0';
  key += fileName;
  return key;
}

// After a failed open: no file there, or one that cannot be read, with the channels' reason.
InterpretationLookup FailedOpen(const FileChannels& channels, const DataFileLocation& location) {
  InterpretationLookup result;
  if (!std::filesystem::exists(location.path)) {
    result.outcome = InterpretationLookup::Outcome::NotFound;
  } else {
    result.outcome = InterpretationLookup::Outcome::Unreadable;
    result.error = channels.LastError();
  }
  return result;
}

// The file found at `location`, read through `channel`; nothing after a failed open, with the
// outcome and the reason in `result`.
std::shared_ptr<const InterpretationFile> ReadFile(FileChannels& channels, int channel,
                                                   const DataFileLocation& location, InterpretationLookup& result) {
  if (!channels.Open(channel, location.path, ChannelMode::Input)) {
    result = FailedOpen(channels, location);
    return nullptr;
  }
  const TextEncoding encoding = FileEncoding(location.path);
  std::vector<std::string> lines;
  std::string line;
  while (channels.ReadLine(channel, line)) lines.push_back(DecodeText(line, encoding));
  channels.Close(channel);
  return std::make_shared<const InterpretationFile>(std::move(lines));
}

// Files larger than this are not held in memory but searched line by line at every lookup.
constexpr off_t LARGEST_KEPT_FILE = 16 << 20;

// The lookup in a file read as it is searched: the text after the first line that matches.
InterpretationLookup SearchFile(FileChannels& channels, int channel, const DataFileLocation& location,
                                std::string_view key) {
  if (!channels.Open(channel, location.path, ChannelMode::Input)) return FailedOpen(channels, location);
  InterpretationLookup result;
  result.outcome = channels.AtEnd(channel) ? InterpretationLookup::Outcome::EmptyFile
                                           : InterpretationLookup::Outcome::NoKey;
  std::string line;
  while (result.outcome == InterpretationLookup::Outcome::NoKey && channels.ReadLine(channel, line)) {
    if (TrimLeadingBlanks(line) == key) result.outcome = InterpretationLookup::Outcome::Text;
  }
  if (result.outcome == InterpretationLookup::Outcome::Text) {
    const TextEncoding encoding = FileEncoding(location.path);
    while (channels.ReadLine(channel, line) && !line.empty()) result.text.push_back(DecodeText(line, encoding));
  }
  channels.Close(channel);
  return result;
}

// The file to look up in: the one kept when it is still what the file system holds.
// A file too large to keep is left to be searched: nothing is returned and `largeFile` says where.
std::shared_ptr<const InterpretationFile> CurrentFile(FileChannels& channels, int channel, const std::string& fileName,
                                                      const std::string& directory, InterpretationLookup& result,
                                                      std::optional<DataFileLocation>& largeFile) {
  auto& keptFiles = KeptFiles();
  const std::string key = KeptFileKey(fileName, directory);
  const std::int64_t now = MonotonicNanoseconds();
  const auto kept = keptFiles.find(key);
  if (kept != keptFiles.end() && now - kept->second.checkedAt < RECHECK_NANOSECONDS) return kept->second.file;

  timespec before{};
  clock_gettime(CLOCK_REALTIME, &before);
  const DataFileLocation location = LocateDataFile(fileName, directory);
  const std::optional<FileStamp> stamp = StampOf(location);
  if (kept != keptFiles.end() && stamp && kept->second.path == location.path && kept->second.stamp == *stamp) {
    kept->second.checkedAt = now;
    return kept->second.file;
  }
  if (stamp && stamp->size > LARGEST_KEPT_FILE) {
    keptFiles.erase(key);
    largeFile = location;
    return nullptr;
  }
  auto file = ReadFile(channels, channel, location, result);
  if (file && stamp && Settled(*stamp, before)) {
    keptFiles[key] = {location.path, *stamp, now, file};
  } else {
    keptFiles.erase(key);
  }
  return file;
}

}  // namespace

InterpretationLookup LookUpInterpretation(FileChannels& channels, int channel, const std::string& fileName,
                                          const std::string& directory, std::string_view key) {
  channels.Close(channel);
  InterpretationLookup result;
  std::optional<DataFileLocation> largeFile;
  const auto file = CurrentFile(channels, channel, fileName, directory, result, largeFile);
  if (largeFile) return SearchFile(channels, channel, *largeFile, key);
  if (!file) return result;
  if (file->Empty()) {
    result.outcome = InterpretationLookup::Outcome::EmptyFile;
  } else if (auto text = file->Text(key)) {
    result.outcome = InterpretationLookup::Outcome::Text;
    result.text = std::move(*text);
  } else {
    result.outcome = InterpretationLookup::Outcome::NoKey;
  }
  return result;
}

// Interim: reads the file at every lookup.
InterpretationLookup InterpretationTexts::LookUp(const std::string& fileName, const std::string& directory,
                                                 std::string_view key) {
  const DataFileLocation location = LocateDataFile(fileName, directory);
  InterpretationLookup result;
  if (!location.found) return result;
  std::FILE* file = std::fopen(location.path.c_str(), "rb");
  if (file == nullptr) {
    result.outcome = InterpretationLookup::Outcome::Unreadable;
    result.error = std::strerror(errno);
    return result;
  }
  std::string bytes;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  const std::size_t end = bytes.find('\x1a');
  if (end != std::string::npos) bytes.resize(end);
  const TextEncoding encoding = DetectEncoding(bytes);
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t j = i;
    while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n' && j - i < 255) ++j;
    lines.push_back(DecodeText(bytes.substr(i, j - i), encoding));
    if (j < bytes.size() && bytes[j] == '\r') {
      ++j;
      if (j < bytes.size() && bytes[j] == '\n') ++j;
    } else if (j < bytes.size() && bytes[j] == '\n') {
      ++j;
    }
    i = j;
  }
  const InterpretationFile texts(std::move(lines));
  if (texts.Empty()) {
    result.outcome = InterpretationLookup::Outcome::EmptyFile;
  } else if (auto text = texts.Text(key)) {
    result.outcome = InterpretationLookup::Outcome::Text;
    result.text = std::move(*text);
  } else {
    result.outcome = InterpretationLookup::Outcome::NoKey;
  }
  return result;
}

}  // namespace miradone
