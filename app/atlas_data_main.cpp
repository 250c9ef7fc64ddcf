// Writes the atlas as data files for a build without libgeonames and the tz database (the web
// page): DIR/places.txt, every place of libgeonames with the folding of the characters of their
// names as GLib does it, and DIR/zones.txt, the periods of every zone the places use as the date
// library reads them from the system's tz database. Run with LC_ALL=C, as the program runs.
//   miradone_atlas_data DIR
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include <date/tz.h>
#include <geonames.h>

namespace {

std::string Utf8Of(gunichar c) {
  char bytes[8];
  int n = g_unichar_to_utf8(c, bytes);
  return std::string(bytes, static_cast<size_t>(n));
}

std::string Owned(gchar* text) {
  std::string s(text != nullptr ? text : "");
  g_free(text);
  return s;
}

// One character's line: whether it belongs to a word, its folded form, that form in ASCII as the
// search compares it, and the character's plain Latin letters for the screen.
void WriteLetter(std::ostream& out, gunichar c) {
  const std::string one = Utf8Of(c);
  gchar** tokens = g_str_tokenize_and_fold(one.c_str(), nullptr, nullptr);
  const bool word = tokens[0] != nullptr;
  const std::string folded = word ? tokens[0] : "";
  g_strfreev(tokens);
  const std::string ascii = word ? Owned(g_str_to_ascii(folded.c_str(), nullptr)) : "";
  const std::string plain = Owned(g_str_to_ascii(one.c_str(), "C"));
  out << "L\t" << std::hex << c << std::dec << '\t' << (word ? 'w' : 's') << '\t' << folded << '\t' << ascii
      << '\t' << plain << '\n';
}

void CodePointsOf(const char* text, std::set<gunichar>& points) {
  if (text == nullptr || !g_utf8_validate(text, -1, nullptr)) return;
  for (const gchar* p = text; *p != '\0'; p = g_utf8_next_char(p)) points.insert(g_utf8_get_char(p));
}

bool WritePlaces(const std::string& file, std::set<std::string>& zones) {
  std::ofstream out(file, std::ios::binary);
  out << "# The atlas's places (from libgeonames: GeoNames, CC BY 4.0) and the folding of their letters.\n";
  std::set<gunichar> points;
  // Latin, Greek and Cyrillic, the code page's symbols, and every character of a place's text.
  for (gunichar c = 0x20; c < 0x530; ++c) points.insert(c);
  for (gunichar c = 0x2000; c < 0x2600; ++c) points.insert(c);
  const int count = geonames_get_n_cities();
  std::string places;
  for (int i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (city == nullptr) continue;
    auto text_of = [](const gchar* s) { return std::string(s != nullptr ? s : ""); };
    const char* name = geonames_city_get_name(city);
    const char* region = geonames_city_get_state(city);
    const char* country = geonames_city_get_country(city);
    CodePointsOf(name, points);
    CodePointsOf(region, points);
    CodePointsOf(country, points);
    // The shortest text that reads back as the same double.
    char numbers[96];
    char* end = std::to_chars(numbers, numbers + 40, geonames_city_get_latitude(city)).ptr;
    *end++ = '\t';
    end = std::to_chars(end, end + 40, geonames_city_get_longitude(city)).ptr;
    const std::string coordinates(numbers, end);
    const std::string zone = text_of(geonames_city_get_timezone(city));
    zones.insert(zone);
    places += "P\t" + text_of(name) + '\t' + text_of(region) + '\t' + text_of(country) + '\t' + zone + '\t' +
              coordinates + '\t' +
              std::to_string(geonames_city_get_population(city)) + '\n';
    geonames_city_free(city);
  }
  for (gunichar c : points) {
    if (c >= 0x20) WriteLetter(out, c);  // control characters separate words, and lines here
  }
  out << places;
  return static_cast<bool>(out);
}

// Each zone's periods from the first to those of 2499, each as its first second (UTC, "min" for
// the first period), its offset in seconds east and its abbreviation. The rules repeat every 400
// years after the last change of the database, so the years 2100 to 2499 stand for every later one.
bool WriteZones(const std::string& file, const std::set<std::string>& zones) {
  const date::sys_seconds LAST = date::sys_days{date::year{2500} / 1 / 1};
  std::ofstream out(file, std::ios::binary);
  out << "# The periods of the atlas's time zones, from the system's tz database.\n";
  for (const std::string& name : zones) {
    const date::time_zone* zone = nullptr;
    try {
      zone = date::locate_zone(name);
    } catch (const std::exception&) {
      continue;  // the program finds no offset for it either
    }
    out << "Z\t" << name << '\n';
    date::sys_info info = zone->get_info(date::sys_seconds::min());
    for (;;) {
      if (info.begin == date::sys_seconds::min()) out << "min";
      else out << info.begin.time_since_epoch().count();
      out << '\t' << info.offset.count() << '\t' << info.abbrev << '\n';
      if (info.end >= LAST || info.end == date::sys_seconds::max()) break;
      info = zone->get_info(info.end);
    }
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: miradone_atlas_data DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  std::set<std::string> zones;
  if (!WritePlaces(dir + "/places.txt", zones) || !WriteZones(dir + "/zones.txt", zones)) {
    std::cerr << "miradone_atlas_data: cannot write the files in " << dir << "\n";
    return 1;
  }
  return 0;
}
