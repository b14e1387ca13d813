#include "tests/e2e/level_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/catalog.h"
#include "game/flow/level_sequence.h"

namespace rubout_test {
namespace {

const std::filesystem::path kContent = std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content";

std::optional<LevelSequence> ShippedOrder() {
  std::optional<LevelSequence> order = LevelSequence::Load(kContent / "levels/level_sequence.json");
  if (!order) ADD_FAILURE() << "the shipped level order does not load";
  return order;
}

}  // namespace

int PositionOf(const std::string& levelFile) {
  std::vector<std::string> errors;
  const engine::Catalog catalog =
      engine::Catalog::Read(kContent / "catalog.json", "content/catalog.json", errors);
  const std::string* guid = catalog.GuidOfPath(levelFile);
  std::optional<LevelSequence> order = ShippedOrder();
  if (guid && order) {
    for (std::size_t i = 0; i < order->listOfLevels.size(); ++i)
      if (order->listOfLevels[i] == *guid) return static_cast<int>(i);
  }
  ADD_FAILURE() << levelFile << " is not in the shipped level order";
  return -1;
}

std::vector<std::string> LevelFilesInOrder() {
  std::vector<std::string> errors;
  const engine::Catalog catalog =
      engine::Catalog::Read(kContent / "catalog.json", "content/catalog.json", errors);
  std::vector<std::string> files;
  if (std::optional<LevelSequence> order = ShippedOrder()) {
    for (const std::string& guid : order->listOfLevels) {
      const std::string* file = catalog.PathOfGuid(guid);
      if (!file) ADD_FAILURE() << guid << " of the level order is not in the catalogue";
      files.push_back(file ? *file : std::string());
    }
  }
  return files;
}

}  // namespace rubout_test
