// The persons list over a large NAMES.FIL: reading it, the first page waiting for an answer, and
// the start-up list that takes the default record with every page going by.
//
//   build/bench/persons_list_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ground/program_state.h"
#include "persons/persons_file.h"
#include "platform/headless/scripted_front_end.h"
#include "platform/virtual_pc.h"

namespace miradone {
namespace {

class NoPrinter : public Printer {
 public:
  bool Submit(const std::string&, std::string&) override { return false; }
};

// A scratch directory holding a NAMES.FIL of `count` persons, removed at the end.
class PersonsFixture {
 public:
  explicit PersonsFixture(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "persons-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::ofstream out(Path(), std::ios::binary);
    const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int k = 1; k <= count; ++k) {
      const int day = k % 28 + 1;
      out << "PERSON NUMBER " << k << "," << (day < 10 ? "0" : "") << day << " " << months[k % 12] << " "
          << 1900 + k % 120 << ",3.2,P,3,58.27,-34.36\r\n";
    }
  }
  ~PersonsFixture() { std::filesystem::remove_all(dir_); }
  std::string Path() const { return (dir_ / "NAMES.FIL").string(); }

 private:
  std::filesystem::path dir_;
};

ProgramState StateReading(const PersonsFixture& file, float defaultRecord) {
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = file.Path();
  state.settingsTable[DEFAULT_PERSON_RECORD] = defaultRecord;
  return state;
}

void BM_ReadPersonsFile(benchmark::State& bench) {
  const PersonsFixture file(static_cast<int>(bench.range(0)));
  const ProgramState state = StateReading(file, 1);
  for (auto _ : bench) {
    FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
    benchmark::DoNotOptimize(read);
  }
}

// The list as a user meets it when it waits: the file read, the first page drawn, "1" typed.
void BM_PersonsListFirstPage(benchmark::State& bench) {
  const PersonsFixture file(static_cast<int>(bench.range(0)));
  const ProgramState state = StateReading(file, -99);
  ScriptedFrontEnd frontEnd;
  FixedClock clock;
  NoPrinter printer;
  VirtualPc pc(frontEnd, clock, printer);
  for (auto _ : bench) {
    frontEnd.AddKeys("1\n");
    PersonChoice choice = ChoosePerson(state, pc);
    benchmark::DoNotOptimize(choice);
  }
}

// The list at start-up: the default record taken, the pages going by without a wait.
void BM_PersonsListTakesDefault(benchmark::State& bench) {
  const PersonsFixture file(static_cast<int>(bench.range(0)));
  const ProgramState state = StateReading(file, 1);
  ScriptedFrontEnd frontEnd;
  FixedClock clock;
  NoPrinter printer;
  VirtualPc pc(frontEnd, clock, printer);
  for (auto _ : bench) {
    PersonChoice choice = ChoosePerson(state, pc);
    benchmark::DoNotOptimize(choice);
  }
}

BENCHMARK(BM_ReadPersonsFile)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsListFirstPage)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonsListTakesDefault)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace miradone
