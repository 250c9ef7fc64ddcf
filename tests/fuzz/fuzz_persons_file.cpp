// libFuzzer target: any bytes as NAMES.FIL, read by the persons list and the entry form.
//
// The first input byte picks the run: even runs the whole entry form (first pass: the list takes
// record 1, the form shows it), odd runs the list alone and answers with a record number.
// Properties checked beyond "no crash, no leak, no undefined behaviour":
//   - at most PERSONS_FILE_LIMIT records are listed, channel 2 is left closed;
//   - only CtrlBreak (the test PC running out of keys) leaves the procedures;
//   - a record the form took and saved reads back as exactly one record without error.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/chart_state.h"
#include "persons/entry_form.h"
#include "persons/persons_file.h"
#include "platform/test_pc.h"

namespace {

using namespace miradone;

// A directory of this process for the files, removed when the fuzzer exits.
struct WorkDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("miradone_fuzz_persons_" + std::to_string(getpid()));
  WorkDir() { std::filesystem::create_directories(path); }
  ~WorkDir() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

const std::filesystem::path& WorkDirectory() {
  static const WorkDir dir;
  return dir.path;
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

// Keys for the error screens a damaged file can raise (one per record), then answers; a file
// with more failing records runs out of keys, which ends the run as a Ctrl-Break would.
std::string Keys(const std::string& answers) { return std::string(20, ' ') + answers; }

void CheckList(const ProgramState& state, TestPc& t) {
  Require(state.personsCount >= 0 && state.personsCount <= PERSONS_FILE_LIMIT, "record count");
  Require(!t.pc.channels.IsOpen(2), "channel 2 closed");
}

void RoundTrip(const BirthData& birthData) {
  auto saved = WorkDirectory() / "SAVED.FIL";
  std::filesystem::remove(saved);
  TestPc t(Keys("1\n"));
  ProgramState state;
  InitializeState(state);
  state.personsFileName = saved.string();
  state.birthData = birthData;
  Require(SavePerson(state, t.pc), "save succeeds");
  state.settingsTable[DEFAULT_PERSON_RECORD] = 1;
  ChoosePerson(state, t.pc);
  Require(state.personsFileError == 0, "saved record reads without error");
  Require(state.personsCount == 1, "saved record reads as one record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool wholeForm = (data[0] & 1) == 0;
  auto path = WorkDirectory() / "NAMES.FIL";
  WriteFile(path, data + 1, size - 1);

  ProgramState state;
  InitializeState(state);
  state.personsFileName = path.string();
  if (wholeForm) {
    TestPc t(Keys("\n\n"));
    bool finished = false;
    try {
      EnterBirthData(state, t.pc);
      finished = true;
    } catch (const CtrlBreak&) {
    }
    CheckList(state, t);
    if (finished) RoundTrip(state.birthData);
  } else {
    state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
    TestPc t(Keys(std::to_string(1 + data[0] % 23) + "\n\n"));
    try {
      ChoosePerson(state, t.pc);
    } catch (const CtrlBreak&) {
    }
    CheckList(state, t);
  }
  return 0;
}
