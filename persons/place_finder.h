// The place finder of the entry form: a window in which the user looks a birthplace up in the
// atlas by name and chooses it; it gives the longitude, latitude and time-zone answers.
#pragma once

#include <optional>
#include <string>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Degrees (east and north positive) as the form's DDD.MM and DD.MM answers: west and north
// positive, rounded to the nearest minute, zero-padded to the lengths the fields ask for
// ("74.00", "-13.25", "05.30"; latitude "40.43", "-33.52"). Nothing when the rounded value is
// beyond what the field takes (a longitude of 180°00').
std::optional<std::string> LongitudeAnswerText(double eastDegrees);
std::optional<std::string> LatitudeAnswerText(double northDegrees);

// The answers taken from a chosen place: the coordinates in the fields' text form and the zone
// in hours behind Greenwich in force there at the birth date and time.
struct PlaceAnswers {
  std::string longitudeText, latitudeText;
  float timeZone = 0;
};

// Opens the finder over the form and runs it until the user chooses a place (the answers) or
// goes back (nothing). The local time is the birth date and time of `birth`; a local time that
// a clock change skipped or repeated is reported in the window and takes the offset in force
// before the change. The screen beneath is restored.
std::optional<PlaceAnswers> FindBirthPlace(VirtualPc& pc, const BirthData& birth);

}  // namespace miradone
