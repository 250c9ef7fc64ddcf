// Persons exchanged with other chart programs: AAF (the astrological exchange format, "#A93:" and
// "#B93:" lines) and CSV (RFC 4180, UTF-8, the entry form's texts), read into records as the
// persons file holds them and written from them. Every value read is checked with the entry
// form's own checks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ground/program_state.h"
#include "ground/text_encoding.h"

namespace miradone {

enum class ExchangeFormat { Aaf, Csv };

// Input that cannot be read at all (a damaged line, a missing header, an unknown format): nothing
// of it is taken. what() names the line (lines end at LF, CR LF or a bare CR, counted from 1).
struct ExchangeError : std::runtime_error {
  ExchangeError(int line, const std::string& message);
  int line;
};

// One person of an exchange file.
struct ImportedPerson {
  int line = 0;         // where it starts in the input, from 1
  PersonRecord record;  // as the persons file will read it back
  std::vector<std::string> notes;  // what was rounded, cut or turned ("seconds rounded to the minute")
  std::string refused;             // why it cannot be taken; empty when it can
};

// The first line of a CSV file of persons.
inline constexpr std::string_view CSV_HEADER = "name,date,time,am_pm,zone,longitude,latitude";

// The format of a file: its name's ending (.aaf, .csv), else its first line that says.
std::optional<ExchangeFormat> GuessExchangeFormat(std::string_view fileName, std::string_view text);

// AAF: "#A93:" last name, first name, sex, d.m.yyyy[g|j], h:mm[:ss], place, country, then
// "#B93:" Julian day (UT), latitude 48n24, longitude 10e00, zone 1he00 or 8hw00, summer-time
// hours; "*" unknown, "#:" a comment, other "#" lines passed over. The Julian day, when given,
// wins over the date and time. The NAMES.FIL zone is -(east offset) - summer time; dates are
// turned into the calendar the date routine reads them in (Julian before 15 October 1582,
// Gregorian from then on).
std::vector<ImportedPerson> ReadAaf(std::string_view text);
// CSV with CSV_HEADER: the date as DD MON YYYY (or the form's M.D.YYYY) or YYYY-MM-DD, the time
// with A or P, or as 24-hour HH:MM with an empty am_pm.
std::vector<ImportedPerson> ReadCsv(std::string_view text);

// The files written from records. A value AAF cannot carry (a record taken unchecked from a file
// edited by hand, minutes past 59 in a time or a coordinate) is written as "*" and named in
// `warnings`.
std::string WriteAaf(const std::vector<PersonRecord>& records, std::vector<std::string>& warnings);
std::string WriteCsv(const std::vector<PersonRecord>& records);

// Why the entry form would refuse the record (the first value it refuses, named as the form's
// field and what it expects); empty when it takes every value.
std::string RecordRefusal(const PersonRecord& record);
// The record's name as the persons file reads it back after a save (commas become ";", quotes
// "'", cut to the field's length on a character boundary).
std::string StoredName(std::string_view name);
// Why a file in `encoding` cannot hold the record's texts as they are; empty when it can.
std::string EncodingRefusal(const PersonRecord& record, TextEncoding encoding);

}  // namespace miradone
