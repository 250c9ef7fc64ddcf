// The layer rule: a source file includes headers of its own folder or of lower layers only, and the
// three subsystems that use a chart do not include each other. The table is the build's.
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
    const auto equals = entry.find('=');
    layers[entry.substr(0, equals)] = std::stoi(entry.substr(equals + 1));
  }
  return layers;
}

bool IsSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// "FILE: includes HEADER" for every include of a higher layer or of another folder of the same
// layer, in the layer folders under root.
std::vector<std::string> LayerViolations(const fs::path& root, const std::map<std::string, int>& layers) {
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
  std::vector<std::string> violations;
  for (const auto& [folder, layer] : layers) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const auto used = layers.find(match[1].str());
        if (used == layers.end() || used->first == folder) continue;
        if (used->second >= layer) {
          violations.push_back(fs::relative(entry.path(), root).string() + ": includes " +
                               line.substr(line.find('"')));
        }
      }
    }
  }
  return violations;
}

const std::map<std::string, int>& BuildLayers() {
  static const std::map<std::string, int> layers = ParseLayers(MIRADONE_LAYERS);
  return layers;
}

TEST(Layers, NoSourceFileIncludesAHeaderOfAHigherOrSiblingLayer) {
  const std::vector<std::string> violations = LayerViolations(MIRADONE_SOURCE_DIR, BuildLayers());
  std::string listed;
  for (const std::string& v : violations) listed += v + "\n";
  EXPECT_TRUE(violations.empty()) << listed;
}

// Sources outside the table would escape the check.
TEST(Layers, EveryFolderOfProgramSourcesIsALayer) {
  const std::set<std::string> notProgram = {"tests", "bench"};
  for (const auto& entry : fs::directory_iterator(MIRADONE_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.starts_with(".") || notProgram.contains(name) ||
        fs::exists(entry.path() / "CMakeCache.txt")) {
      continue;
    }
    bool hasSources = false;
    for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
      hasSources = hasSources || (file.is_regular_file() && IsSource(file.path()));
    }
    if (hasSources) EXPECT_TRUE(BuildLayers().contains(name)) << name << "/ holds sources but is no layer";
  }
}

TEST(Layers, TheCheckFindsUpwardAndSidewaysIncludesAndAllowsTheRest) {
  const fs::path root = fs::path(testing::TempDir()) / "layers_fixture";
  fs::remove_all(root);
  const std::map<std::string, std::string> files = {
      {"reports/list.cpp", "#include \"reports/list.h\"\n#include \"program/menu.h\"\n"},
      {"wheels/rings.cpp", "#include <cmath>\n  #  include \"reports/reports.h\"\n"},
      {"compute/engine/sun.cpp", "#include \"compute/angles.h\"\n#include \"ground/points.h\"\n"},
      {"chart/chart.h", "#include \"platform/virtual_pc.h\"\n// #include \"app/main.h\" in a comment\n"},
      {"ground/state.h", "#include \"chart/chart.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  }
  std::vector<std::string> violations = LayerViolations(root, ParseLayers("platform=1,ground=2,compute=3,"
                                                                          "chart=4,reports=5,wheels=5,program=6,app=7"));
  std::sort(violations.begin(), violations.end());
  const std::vector<std::string> expected = {
      "ground/state.h: includes \"chart/chart.h\"",
      "reports/list.cpp: includes \"program/menu.h\"",
      "wheels/rings.cpp: includes \"reports/reports.h\"",
  };
  EXPECT_EQ(violations, expected);
  fs::remove_all(root);
}

}  // namespace
}  // namespace miradone
