// The persons file NAMES.FIL: its records, the persons list, saving a person, and the file's
// error screen.
//
// NAMES.FIL holds one record of seven comma-separated fields per line (name, DD MON YYYY date,
// time, A or P, zone, longitude, latitude), ending in CR LF. Its fields are read as TextReader
// reads them, across line ends, and decoded in the encoding all of the file's bytes show; a
// person is appended in that encoding (UTF-8 for a new file).
#pragma once

#include <string>
#include <vector>

#include "ground/program_state.h"
#include "platform/files.h"

namespace miradone {

struct VirtualPc;

// The records of the persons file as the list reads them.
struct PersonsFile {
  // In file order, at most PERSONS_FILE_LIMIT, in UTF-8. A record the file ends inside of is
  // there with the fields it got, and the next record follows.
  std::vector<PersonRecord> records;
  int damagedRecords = 0;    // records the file ends inside of: the error screen for each
  bool moreRecords = false;  // the file holds more records than were read
};

// Reads the persons file: personsFileName, or, when personsSampleFallback is set and the working
// directory has none, the installed sample. Shows nothing and waits for no key. Anything but a
// regular file counts as a file that cannot be read.
FileResult<PersonsFile> ReadPersonsFile(const PersonsState& persons);

// How the persons list ended: a record chosen, nothing chosen (the user left the list, or a given
// record the file does not hold), or the file's error screen shown (the file could not be read,
// or a record of it was damaged, when a record chosen is not taken).
enum class ListOutcome { Chosen, NothingChosen, FileError };
struct PersonChoice {
  ListOutcome outcome = ListOutcome::NothingChosen;
  PersonRecord record;  // Chosen: the record picked
};

// Reads the persons file (as ReadPersonsFile), shows the file's error screen when it cannot be
// read and once for each damaged record, then lists the names 20 lines a page for the user to
// pick one. The record number defaultPersonRecord (settingsTable) is taken without asking the
// last prompt, unless reviewChoice is 9 or 1 or the file holds no such record; the page prompts
// still wait when the file holds up to 20 records, and the pages of a larger file go by without
// a wait. Lets only CtrlBreak escape.
PersonChoice ChoosePerson(const ProgramState& state, VirtualPc& pc);

// Appends the current natal data as one record, in the file's encoding (UTF-8 for a new file),
// with the file's lock held (PersonsFileChange), and says in the title which person of the file
// it became ("... of a new NAMES.FIL" for the first, where there was no file: it holds just that
// person). A failure to write, a file full at PERSONS_FILE_LIMIT or another writer holding the
// lock past lockWaitMilliseconds is shown in the detail area until a key is pressed; returns
// false then, and the file is as it was.
bool SavePerson(const ProgramState& state, VirtualPc& pc);

// The record line SavePerson writes, without its line end.
std::string PersonRecordLine(const BirthData& birthData);

}  // namespace miradone
