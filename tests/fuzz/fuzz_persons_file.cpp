// libFuzzer target: any bytes as NAMES.FIL, read by the persons list and the entry form.
//
// The first input byte picks the run: even runs the whole entry form (first pass: the list takes
// record 1, the form shows it), odd runs the list alone and answers with a record number.
// Properties checked beyond "no crash, no leak, no undefined behaviour":
//   - at most PERSONS_FILE_LIMIT records are listed;
//   - a procedure that returns leaves no file open (Ctrl-Break, the test PC running out of keys,
//     ends the program wherever it comes and is the only way out besides returning);
//   - a record the form took and saved reads back as exactly one record without error.
#include <cstdint>
#include <string>

#include "ground/program_state.h"
#include "fuzz_support.h"
#include "persons/entry_form.h"
#include "persons/persons_file.h"

namespace {

using namespace miradone;
using fuzz_support::OpenDescriptorCount;
using fuzz_support::Require;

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
  const std::size_t descriptors = OpenDescriptorCount();
  Require(SavePerson(state, t.pc), "save succeeds");
  state.settingsTable[DEFAULT_PERSON_RECORD] = 1;
  Require(ChoosePerson(state, t.pc).outcome == ListOutcome::Chosen, "saved record reads without error");
  const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
  Require(read && read->records.size() == 1 && read->damagedRecords == 0, "saved record reads as one record");
  Require(OpenDescriptorCount() == descriptors, "no file open after the save and the list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool wholeForm = (data[0] & 1) == 0;
  const std::string path = fuzz_support::WriteScratchFile("NAMES.FIL", data + 1, size - 1);

  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = path;
  const std::size_t descriptors = OpenDescriptorCount();
  if (wholeForm) {
    fuzz_support::FuzzPc t;
    t.fe.Type(Keys("\n\n"));
    try {
      EnterBirthData(state, t.pc);
    } catch (const CtrlBreak&) {
      return 0;
    }
    Require(OpenDescriptorCount() == descriptors, "no file open after the form");
    RoundTrip(state.birthData);
  } else {
    state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
    fuzz_support::FuzzPc t;
    t.fe.Type(Keys(std::to_string(1 + data[0] % 23) + "\n\n"));
    try {
      (void)ChoosePerson(state, t.pc);
    } catch (const CtrlBreak&) {
      return 0;
    }
    Require(OpenDescriptorCount() == descriptors, "no file open after the list");
    const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
    Require(read && read->records.size() <= static_cast<std::size_t>(PERSONS_FILE_LIMIT), "record count");
  }
  return 0;
}
