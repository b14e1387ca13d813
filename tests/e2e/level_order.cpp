/*
 * Joins the ordered list of level guids with the catalogue that maps a guid to its content path,
 * then reads the level file found there for its name. The list is built once, on first use, and
 * position lookups search that same list, counting from zero.
 */
#include "tests/e2e/level_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/read_text.h"

namespace rubout_test {
namespace {

std::vector<ShippedLevel> Load() {
  std::vector<ShippedLevel> out;
  const nlohmann::json catalog = ReadShippedContent("catalog.json");
  const nlohmann::json sequence = ReadShippedContent("levels/level_sequence.json");
  if (!catalog.is_object() || !sequence.is_object()) return out;
  for (const auto& guid : sequence.value("levels", nlohmann::json::array())) {
    ShippedLevel level;
    level.file = catalog["guids"].value(guid.get<std::string>(), "");
    // A guid without a path still takes its slot, with empty file and name, so the levels after it
    // keep their positions.
    if (level.file.empty())
      ADD_FAILURE() << "the level order names " << guid << ", which the catalogue lacks";
    const nlohmann::json root = level.file.empty() ? nlohmann::json() : ReadShippedContent(level.file);
    level.name = root.is_object() ? root.value("name", "") : "";
    out.push_back(level);
  }
  return out;
}

}  // namespace

nlohmann::json ReadShippedContent(const std::string& path) {
  const std::string text = ReadText(std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content" / path);
  // Content files carry comments.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded()) ADD_FAILURE() << "content/" << path << " does not parse";
  return j;
}

const std::vector<ShippedLevel>& ShippedLevels() {
  // Filled on the first call, so failures met while loading are reported in whichever test asks
  // first.
  static const std::vector<ShippedLevel> levels = Load();
  return levels;
}

int LevelPosition(const std::string& file) {
  const auto& levels = ShippedLevels();
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].file == file) return static_cast<int>(i);
  return -1;
}

}  // namespace rubout_test
