#include "reports/interpretation_file.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "ground/blanks.h"
#include "ground/program_state.h"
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

bool KeyLineMatches(std::string_view line, std::string_view key) { return TrimLeadingBlanks(line) == key; }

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

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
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

struct KeptFile {
  FileStamp stamp;
  std::shared_ptr<const InterpretationFile> file;
};

std::unordered_map<std::string, KeptFile>& KeptFiles() {
  static std::unordered_map<std::string, KeptFile> files;
  return files;
}

}  // namespace

InterpretationLookup LookUpInterpretation(FileChannels& channels, int channel, const std::string& path,
                                          std::string_view key) {
  channels.Close(channel);
  InterpretationLookup result;
  timespec before{};
  clock_gettime(CLOCK_REALTIME, &before);
  const std::optional<FileStamp> stamp = StampOf(path);
  auto& kept = KeptFiles();
  std::shared_ptr<const InterpretationFile> file;
  if (const auto found = kept.find(path); stamp && found != kept.end() && found->second.stamp == *stamp) {
    file = found->second.file;
  } else {
    if (!channels.Open(channel, path, ChannelMode::Input)) {
      if (!std::filesystem::exists(path)) {
        result.outcome = InterpretationLookup::Outcome::NotFound;
      } else {
        result.outcome = InterpretationLookup::Outcome::Unreadable;
        result.error = channels.LastError();
      }
      return result;
    }
    std::vector<std::string> lines;
    std::string line;
    while (channels.ReadLine(channel, line)) lines.push_back(line);
    channels.Close(channel);
    file = std::make_shared<const InterpretationFile>(std::move(lines));
    if (stamp && Settled(*stamp, before)) {
      kept[path] = {*stamp, file};
    } else {
      kept.erase(path);
    }
  }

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

}  // namespace miradone
