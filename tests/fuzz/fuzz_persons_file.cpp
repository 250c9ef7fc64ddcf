// libFuzzer target: any bytes as NAMES.FIL, read by the persons list and the entry form.
//
// The first input byte picks the run: even runs the whole entry form (first pass: the list takes
// record 1, the form shows it), odd runs the list alone and answers with a record number.
// Properties checked beyond "no crash, no leak, no undefined behaviour":
//   - at most PERSONS_FILE_LIMIT records are listed;
//   - a procedure that returns leaves channel 2 closed (Ctrl-Break, the test PC running out of
//     keys, ends the program wherever it comes and is the only way out besides returning);
//   - a record the form took and saved reads back as exactly one record without error.
#include <cstdint>
#include <string>

#include "ground/program_state.h"
#include "fuzz_support.h"
#include "persons/entry_form.h"
#include "persons/persons_file.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

constexpr int PERSONS_CHANNEL = 2;

// Blanks for the error screens a damaged file can raise, then the answers; blanks left over
// lead an answer and are dropped from it.
std::string Keys(const std::string& answers) { return std::string(20, ' ') + answers; }

void RoundTrip(const BirthData& birthData) {
  const std::string saved = fuzz_support::ScratchFile("SAVED.FIL");
  std::filesystem::remove(saved);
  fuzz_support::FuzzPc t;
  t.fe.Type(Keys("1\n"));
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = saved;
  state.birthData = birthData;
  Require(SavePerson(state, t.pc), "save succeeds");
  state.settingsTable[DEFAULT_PERSON_RECORD] = 1;
  ChoosePerson(state, t.pc);
  Require(state.persons.personsFileError == 0, "saved record reads without error");
  Require(state.persons.personsCount == 1, "saved record reads as one record");
  Require(!t.pc.channels.IsOpen(PERSONS_CHANNEL), "channel 2 closed after the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool wholeForm = (data[0] & 1) == 0;
  const std::string path = fuzz_support::WriteScratchFile("NAMES.FIL", data + 1, size - 1);

  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = path;
  if (wholeForm) {
    fuzz_support::FuzzPc t;
    t.fe.Type(Keys("\n\n"));
    try {
      EnterBirthData(state, t.pc);
    } catch (const CtrlBreak&) {
      return 0;
    }
    Require(!t.pc.channels.IsOpen(PERSONS_CHANNEL), "channel 2 closed after the form");
    RoundTrip(state.birthData);
  } else {
    state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
    fuzz_support::FuzzPc t;
    t.fe.Type(Keys(std::to_string(1 + data[0] % 23) + "\n\n"));
    try {
      ChoosePerson(state, t.pc);
    } catch (const CtrlBreak&) {
      return 0;
    }
    Require(state.persons.personsCount >= 0 && state.persons.personsCount <= PERSONS_FILE_LIMIT, "record count");
    Require(!t.pc.channels.IsOpen(PERSONS_CHANNEL), "channel 2 closed after the list");
  }
  return 0;
}
