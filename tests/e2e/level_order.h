#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rubout_test {

// One entry of the shipped level order.
struct ShippedLevel {
  std::string file;  // content path, "levels/level_16.json"
  std::string name;  // the level root's name, "Level16"
};

// The shipped level order (content/levels/level_sequence.json through content/catalog.json), so
// that replays find a level by its file rather than by a position that moves when levels are added.
const std::vector<ShippedLevel>& ShippedLevels();
// A shipped content file ("catalog.json"), comments allowed; a failure is added when it does not
// parse.
nlohmann::json ReadShippedContent(const std::string& path);
// Position of `file` ("levels/level_16.json") in the shipped order; -1 when it is not there.
int LevelPosition(const std::string& file);

}  // namespace rubout_test
