// The layer rule: a source file includes headers of its own folder or of lower layers only, and the
// three subsystems that use a chart do not include each other. The host rule: a host's folder
// platform/<host>/ is included only by the host itself and by app/ (the virtual PC in platform/
// never includes a host, nor one host another). The tables are the build's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace miradone {
namespace {

namespace fs = std::filesystem;

// "platform=1,ground=2,..." as the build passes it.
std::map<std::string, int> ParseLayers(const std::string& table) {
  std::map<std::string, int> layers;
  std::stringstream in(table);
  std::string entry;
  while (std::getline(in, entry, ',')) {
    // An entry without '=' ends in an exception: npos + 1 wraps to 0, so std::stoi is given the
    // name itself and finds no number.
    const auto equals = entry.find('=');
    layers[entry.substr(0, equals)] = std::stoi(entry.substr(equals + 1));
  }
  return layers;
}

// The extension test is exact, so files with other endings, such as .hpp or .c, are not scanned
// and do not make a folder count as holding sources.
bool IsSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// "sdl,terminal,..." as the build passes it.
std::set<std::string> ParseHosts(const std::string& table) {
  // An empty table gives an empty set, since the first getline already fails; the host rule then
  // has nothing to forbid.
  std::set<std::string> hosts;
  std::stringstream in(table);
  std::string host;
  while (std::getline(in, host, ',')) hosts.insert(host);
  return hosts;
}

// The host whose folder holds `path` ("platform/<host>/..."), or "" outside the hosts.
std::string HostOf(const std::string& path, const std::set<std::string>& hosts) {
  // The path must be relative to the source root and use forward slashes, as include lines do.
  if (!path.starts_with("platform/")) return "";
  const std::string rest = path.substr(std::string("platform/").size());
  const auto slash = rest.find('/');
  // A file directly in platform/ has no second slash and belongs to no host: "platform/keyboard.h"
  // gives "", "platform/sdl/window.h" gives "sdl" if that is a listed host.
  if (slash == std::string::npos || !hosts.contains(rest.substr(0, slash))) return "";
  return rest.substr(0, slash);
}

// Whether a file in `folder` (of host `fileHost`, "" for none) may include `header`.
bool MayInclude(const std::string& folder, const std::string& fileHost, const std::string& header,
                const std::map<std::string, int>& layers, const std::set<std::string>& hosts) {
  const std::string usedFolder = header.substr(0, header.find('/'));
  const auto used = layers.find(usedFolder);
  // A folder that is not in the table, such as one of another library, is outside both rules.
  if (used == layers.end()) return true;
  // Equal numbers are refused as well as higher ones, which keeps siblings apart: with reports=5
  // and wheels=5 neither may include the other. A file's own folder is exempt. The lookup with
  // at() throws unless `folder` is in the table, which holds because the caller takes it from
  // there.
  if (usedFolder != folder && used->second >= layers.at(folder)) return false;
  const std::string usedHost = HostOf(header, hosts);
  // The host rule comes on top of the layer rule. platform/keyboard.cpp including
  // platform/sdl/window.h stays within its folder and passes the test above, but its own host is
  // "" and not "sdl", so it is refused here.
  return usedHost.empty() || usedHost == fileHost || folder == "app";
}

// "FILE: includes HEADER" for every include that breaks the layer or the host rule, in the layer
// folders under root.
std::vector<std::string> LayerViolations(const fs::path& root, const std::map<std::string, int>& layers,
                                         const std::set<std::string>& hosts) {
  // The match is anchored to the line's start, so an include behind // is not found. Angle
  // brackets and quoted names without a lower-case folder in front, such as "menu.h" or
  // "../menu.h", are not matched either. The regex is static so that it is compiled once.
  static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]*)")re");
  std::vector<std::string> violations;
  for (const auto& [folder, layer] : layers) {
    // A layer without a folder is skipped, because the iterator would throw on it. The fixtures
    // below rely on this: they create only some of the folders in their tables.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // The generic form has forward slashes on all systems, which HostOf needs to recognise the
      // platform/ prefix.
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string fileHost = HostOf(file, hosts);
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        if (!MayInclude(folder, fileHost, match[1].str(), layers, hosts)) {
          // Cutting from the first quote drops the spacing before the header, so "  #  include" is
          // reported in the same form as "#include".
          violations.push_back(file + ": includes " + line.substr(line.find('"')));
        }
      }
    }
  }
  return violations;
}

// The table is parsed on the first call and kept for the rest of the run, so the returned
// reference stays valid.
const std::map<std::string, int>& BuildLayers() {
  static const std::map<std::string, int> layers = ParseLayers(MIRADONE_LAYERS);
  return layers;
}

const std::set<std::string>& BuildHosts() {
  static const std::set<std::string> hosts = ParseHosts(MIRADONE_HOSTS);
  return hosts;
}

TEST(Layers, NoSourceFileIncludesAHeaderOfAHigherOrSiblingLayerOrAForeignHost) {
  const std::vector<std::string> violations = LayerViolations(MIRADONE_SOURCE_DIR, BuildLayers(), BuildHosts());
  std::string listed;
  // All violations go into one message, so that a single run shows the whole list.
  for (const std::string& v : violations) listed += v + "\n";
  EXPECT_TRUE(violations.empty()) << listed;
}

// Sources outside the table would escape the check.
TEST(Layers, EveryFolderOfProgramSourcesIsALayer) {
  const std::set<std::string> notProgram = {"tests", "bench"};
  for (const auto& entry : fs::directory_iterator(MIRADONE_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    // A folder with a CMakeCache.txt is a build tree inside the source tree; sources generated
    // there are not part of the layering. Hidden folders are passed over for the same reason.
    if (!entry.is_directory() || name.starts_with(".") || notProgram.contains(name) ||
        fs::exists(entry.path() / "CMakeCache.txt")) {
      continue;
    }
    bool hasSources = false;
    for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
      // Sources count at any depth, so a folder whose files all lie in subfolders still has to be
      // listed.
      hasSources = hasSources || (file.is_regular_file() && IsSource(file.path()));
    }
    if (hasSources) {
      EXPECT_TRUE(BuildLayers().contains(name)) << name << "/ holds sources but is no layer";
    }
  }
}

// A folder of platform/ with sources of its own is a host; otherwise the virtual PC could include it.
TEST(Layers, EveryFolderOfPlatformSourcesIsAHost) {
  // Just the direct subfolders of platform/ are examined; files lying in platform/ itself are the
  // virtual PC's and need no host.
  for (const auto& entry : fs::directory_iterator(fs::path(MIRADONE_SOURCE_DIR) / "platform")) {
    if (!entry.is_directory()) continue;
    bool hasSources = false;
    for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
      hasSources = hasSources || (file.is_regular_file() && IsSource(file.path()));
    }
    const std::string name = entry.path().filename().string();
    if (hasSources) {
      EXPECT_TRUE(BuildHosts().contains(name)) << "platform/" << name << "/ holds sources but is no host";
    }
  }
}

TEST(Layers, TheCheckFindsUpwardAndSidewaysIncludesAndAllowsTheRest) {
  const fs::path root = fs::path(testing::TempDir()) / "layers_fixture";
  // Files left by an interrupted run would add violations of their own, so the folder is emptied
  // before use as well as after.
  fs::remove_all(root);
  // Allowed cases are mixed in with the forbidden ones: a header of the file's own folder, one of
  // a lower layer, a system header, a nested file and an include inside a comment. A check that
  // reports too much fails just like one that reports too little.
  const std::map<std::string, std::string> files = {
      {"reports/list.cpp", "#include \"reports/list.h\"\n#include \"program/menu.h\"\n"},
      {"wheels/rings.cpp", "#include <cmath>\n  #  include \"reports/reports.h\"\n"},
      {"compute/engine/sun.cpp", "#include \"compute/angles.h\"\n#include \"ground/points.h\"\n"},
      {"chart/chart.h", "#include \"platform/virtual_pc.h\"\n// #include \"app/main.h\" in a comment\n"},
      {"ground/state.h", "#include \"chart/chart.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories((root / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it. The folders are made first because a stream does not create them.
    std::ofstream(root / name) << text;
  }
  std::vector<std::string> violations = LayerViolations(root,
                                                        ParseLayers("platform=1,ground=2,compute=3,"
                                                                    "chart=4,reports=5,wheels=5,program=6,app=7"),
                                                        {});
  // Directory iteration has no fixed order; sorting makes the result comparable with the expected
  // list, which is written in sorted order.
  std::sort(violations.begin(), violations.end());
  const std::vector<std::string> expected = {
      "ground/state.h: includes \"chart/chart.h\"",
      "reports/list.cpp: includes \"program/menu.h\"",
      "wheels/rings.cpp: includes \"reports/reports.h\"",
  };
  EXPECT_EQ(violations, expected);
  fs::remove_all(root);
}

TEST(Layers, TheCheckFindsIncludesOfAHostOutsideItAndApp) {
  const fs::path root = fs::path(testing::TempDir()) / "hosts_fixture";
  fs::remove_all(root);
  // Both rules are at work here. terminal/pictures.cpp breaks the layer rule, since a host is
  // still part of platform, layer 1, and ground is 2. sdl/window.cpp may use its own header and
  // the virtual PC but not the terminal host, while app/main.cpp may use two hosts at once.
  const std::map<std::string, std::string> files = {
      {"platform/keyboard.cpp", "#include \"platform/keyboard.h\"\n#include \"platform/sdl/window.h\"\n"},
      {"platform/sdl/window.cpp",
       "#include \"platform/sdl/window.h\"\n#include \"platform/virtual_pc.h\"\n"
       "#include \"platform/terminal/pictures.h\"\n"},
      {"platform/terminal/pictures.cpp", "#include \"ground/points.h\"\n"},
      {"program/menu.cpp", "#include \"platform/virtual_pc.h\"\n#include \"platform/headless/scripted.h\"\n"},
      {"app/main.cpp", "#include \"platform/sdl/window.h\"\n#include \"platform/headless/scripted.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  }
  std::vector<std::string> violations =
      LayerViolations(root, ParseLayers("platform=1,ground=2,program=6,app=7"), ParseHosts("sdl,terminal,headless"));
  std::sort(violations.begin(), violations.end());
  const std::vector<std::string> expected = {
      "platform/keyboard.cpp: includes \"platform/sdl/window.h\"",
      "platform/sdl/window.cpp: includes \"platform/terminal/pictures.h\"",
      "platform/terminal/pictures.cpp: includes \"ground/points.h\"",
      "program/menu.cpp: includes \"platform/headless/scripted.h\"",
  };
  EXPECT_EQ(violations, expected);
  fs::remove_all(root);
}

}  // namespace
}  // namespace miradone
