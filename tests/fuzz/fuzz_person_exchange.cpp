// libFuzzer target: any bytes as an AAF or a CSV file of persons to import.
//
// The first input byte picks the format (even AAF, odd CSV). Properties checked beyond "no crash,
// no leak, no undefined behaviour":
//   - the input is read, or refused as a whole with ExchangeError naming a line of it;
//   - every person taken is one the entry form accepts, and its name reads back from the persons
//     file as it is;
//   - the persons taken, exported in either format and read again, come back the same (in AAF
//     those exported without a warning, which it gives for what it cannot carry).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "persons/person_exchange.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

// Lines end at LF, CR LF or a bare CR.
int LineCount(std::string_view text) {
  int lines = 1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    lines += text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool aaf = (data[0] & 1) == 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<ImportedPerson> persons;
  try {
    persons = aaf ? ReadAaf(text) : ReadCsv(text);
  } catch (const ExchangeError& e) {
    Require(e.line >= 1 && e.line <= LineCount(text), "a damaged input names one of its lines");
    return 0;
  }
  std::vector<PersonRecord> taken;
  for (const ImportedPerson& person : persons) {
    Require(person.line >= 1 && person.line <= LineCount(text), "a person starts on a line of the input");
    if (!person.refused.empty()) continue;
    Require(RecordRefusal(person.record).empty(), "a person taken is one the entry form accepts");
    Require(StoredName(person.record.nameText) == person.record.nameText, "a name taken reads back as it is");
    taken.push_back(person.record);
  }
  // AAF has no minutes past 59, which the form takes in a time or a coordinate (41.75), no name
  // "*" (unknown) and only whole minutes of zone: such a person is exported with a warning; every
  // one exported without a warning comes back the same.
  std::vector<PersonRecord> whole;
  for (const PersonRecord& record : taken) {
    std::vector<std::string> warnings;
    (void)WriteAaf({record}, warnings);
    const auto pastMinute = [](const std::string& text) {
      const std::size_t point = text.find('.');
      return point != std::string::npos && text.size() >= point + 3 && text.substr(point + 1, 2) > "59";
    };
    const bool representable = !pastMinute(record.timeText + "00") && !pastMinute(record.longitudeText) &&
                               !pastMinute(record.latitudeText) && record.nameText != "*";
    Require(representable || !warnings.empty(), "AAF warns of what it cannot write");
    if (warnings.empty()) whole.push_back(record);
  }
  std::vector<std::string> warnings;
  const std::vector<ImportedPerson> fromAaf = ReadAaf(WriteAaf(whole, warnings));
  const std::vector<ImportedPerson> fromCsv = ReadCsv(WriteCsv(taken));
  for (const auto& [back, sent] : {std::pair{&fromAaf, &whole}, std::pair{&fromCsv, &taken}}) {
    Require(back->size() == sent->size(), "an export reads back as many persons");
    for (std::size_t k = 0; k < sent->size(); ++k) {
      Require((*back)[k].refused.empty() && (*back)[k].record == (*sent)[k], "an export reads back as the same persons");
    }
  }
  return 0;
}
