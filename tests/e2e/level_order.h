#pragma once

#include <string>
#include <vector>

namespace rubout_test {

// Where the shipped order puts the level file `levelFile` ("levels/level_23.json"), from the
// catalogue and the level sequence; -1 (with a test failure) when it is not in the order. Replays
// look their level up by file because positions shift whenever levels are added before it.
int PositionOf(const std::string& levelFile);

// The shipped order's level files ("levels/level_01.json", ...), first to last.
std::vector<std::string> LevelFilesInOrder();

}  // namespace rubout_test
