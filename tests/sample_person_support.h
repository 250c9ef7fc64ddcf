// A person of the delivered data/NAMES.FIL taken through the entry form (as its default record)
// and both chart computations, for the tests of the exported files.
#pragma once

#include <string>

#include "chart/chart.h"
#include "ground/program_state.h"
#include "persons/entry_form.h"
#include "test_pc.h"

namespace miradone::sample_test {

inline constexpr int SAMPLE_PERSONS = 8;
inline constexpr const char* SAMPLE_DATE = "24 DEC 2026";

inline std::string SampleDataDirectory() { return std::string(MIRADONE_SOURCE_DIR) + "/data"; }

// Record `record` (from 1) of the sample persons file (or of `personsFile`) with the date of
// interest: natal and transit charts computed, nothing shown yet.
inline void LoadSamplePerson(ProgramState& state, TestPc& test, int record, const std::string& date = SAMPLE_DATE,
                             const std::string& personsFile = SampleDataDirectory() + "/NAMES.FIL") {
  InitializeState(state);
  state.persons.personsFileName = personsFile;
  state.reports.interpretationDirectory = SampleDataDirectory();
  state.settingsTable[DEFAULT_PERSON_RECORD] = static_cast<float>(record);
  test.fe.AddKeys(date + "\n\n");
  EnterBirthData(state, test.pc);
  ComputeNatalChart(state, test.pc);
  ComputeTransitChart(state, TransitStep::FromInterestDate, test.pc);
}

}  // namespace miradone::sample_test
