// The persons file NAMES.FIL: the persons list, saving a person, and the file's error screen.
//
// NAMES.FIL holds one record of seven comma-separated fields per line (name, DD MON YYYY date,
// time, A or P, zone, longitude, latitude), ending in CR LF. All three procedures use file
// channel 2 and leave it closed.
#pragma once

#include <string>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Reads state.persons.personsFileName, lists the names 20 lines a page and copies the record the user
// picks into personsList[0]. Leaves listAnswer "REDO" when the user chose nothing and
// personsFileError 1 when the file could not be opened or read. The record number
// defaultPersonRecord (settingsTable) is taken without asking, the pages going by without a
// wait, unless reviewChoice is 9 or the file holds no such record. A givenPersonRecord other
// than 0 is taken without showing the list ("REDO" when the file holds no such record). Lets
// only CtrlBreak escape.
void ChoosePerson(ProgramState& state, VirtualPc& pc);

// Opens the persons file on channel 2 for input: personsFileName, or the installed sample when
// personsSampleFallback is set. Anything but a regular file counts as a file that cannot be read.
bool OpenPersonsFile(const ProgramState& state, VirtualPc& pc);

// Reads up to PERSONS_FILE_LIMIT records from channel 2 (open for input) into personsList
// 1..personsCount (entry 0 is kept), fields across line ends; each record whose reading fails is
// reported by ReportPersonsFileError and reading goes on with the next record. Returns false
// when the file holds more records than were read.
bool ReadPersonsRecords(ProgramState& state, VirtualPc& pc);

// Appends the current natal data as one record, in the file's encoding (UTF-8 for a new file),
// and says in the title which person of the file it became. A failure to write is shown in the
// detail area until a key is pressed; returns false then. Records already in the file are left
// as they are.
bool SavePerson(const ProgramState& state, VirtualPc& pc);

// The record line SavePerson writes, without its line end.
std::string PersonRecordLine(const BirthData& birthData);

// The error screen of the persons file: waits for a key and sets personsFileError to 1.
void ReportPersonsFileError(ProgramState& state, VirtualPc& pc);

}  // namespace miradone
