// The full-screen birth-data entry form: eight field rows, the help of the field being entered,
// and the review menu. Fills state.birthData, either typed and checked field by field or taken
// unchecked from a record of the persons list.
#pragma once

#include <optional>

#include "ground/program_state.h"
#include "persons/form_checks.h"

namespace miradone {

struct VirtualPc;

// Runs the form until the user ends the review. On the first pass the persons list opens at
// once (and takes the default record); leaving it without a choice asks for a typed name.
void EnterBirthData(ProgramState& state, VirtualPc& pc);

// The birth data the form takes, unchecked, from a record of the persons list, with the date of
// interest; nothing when the record's birth date has no month letters (the form then asks for it).
std::optional<BirthData> BirthDataOfRecord(const PersonRecord& record, const DateAnswer& interest);

// Rows 12..24 become the active area and are cleared; "DETAIL:" at row 12 in colour 12, then
// colour 11 for the help that follows on the same row.
void ShowDetailHeader(VirtualPc& pc);
// The hint at row 24 in colour 9, then colour 10 and rows 1..11 as the active area.
void ShowEnterHint(VirtualPc& pc);

}  // namespace miradone
