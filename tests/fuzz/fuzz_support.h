// Shared pieces of the fuzz targets: a private scratch directory addressed by absolute paths (the
// working directory is never changed, so corpus paths and crash files stay where libFuzzer puts
// them), a virtual PC with scripted keys that keeps no screens, and a property check that aborts
// with the property's name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/front_end.h"
#include "tests/test_pc.h"

namespace fuzz_support {

inline void Require(bool condition, const char* property) {
  if (!condition) {
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
  }
}

// A directory of this process, made once and removed when the process exits normally.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "miradone-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "scratch directory created");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& ScratchPath() {
  static const ScratchDirectory directory;
  return directory.Path();
}

// The absolute path of `name` in the scratch directory.
inline std::string ScratchFile(const std::string& name) { return (ScratchPath() / name).string(); }

// Writes the bytes as the scratch file `name` and returns its absolute path.
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
  std::string path = ScratchFile(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  Require(static_cast<bool>(out), "scratch file written");
  return path;
}

// File descriptors the process holds open: a procedure that returns has closed what it opened.
inline std::size_t OpenDescriptorCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Keys from a list, then Ctrl-Break as the headless front end gives when its script has ended;
// unlike that front end it records no screens, which would cost most of a run's time.
class KeysFrontEnd : public miradone::FrontEnd {
 public:
  void Add(miradone::Key key) { keys_.push_back(key); }
  // Each byte one key, a line feed Enter (a path is typed as it is, whatever it holds).
  void Type(std::string_view text) {
    for (char c : text) keys_.push_back(c == '\n' ? miradone::KEY_ENTER : static_cast<unsigned char>(c));
  }
  std::size_t KeysLeft() const { return keys_.size(); }

  miradone::Key WaitKey(miradone::VirtualPc&) override {
    if (keys_.empty()) return miradone::KEY_CTRL_BREAK;
    miradone::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<miradone::Key> PollKey(miradone::VirtualPc& pc) override { return WaitKey(pc); }
  void Delay(miradone::VirtualPc&, int) override {}
  void Bell(miradone::VirtualPc&) override {}
  void RunShell(miradone::VirtualPc&) override {}
  bool PacesAnimation() const override { return false; }

 private:
  std::deque<miradone::Key> keys_;
};

// The test PC of the unit tests with the front end above.
struct FuzzPc {
  FuzzPc() {
    if (const miradone::PcFonts* fonts = miradone::SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
  }
  KeysFrontEnd fe;
  miradone::FixedClock clock;
  miradone::RecordingPrinter printer;
  miradone::VirtualPc pc{fe, clock, printer};
};

}  // namespace fuzz_support
