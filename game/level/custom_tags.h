#pragma once

// game/level: what a level and its elements share and every other game folder builds on: the level
// event hub, the progress record, the element contracts, the puzzle-element base, the tags and touch
// phases (includes only engine/).

#include <string>

// Collider tag names that the level rules compare against; level objects carry them from the
// level templates, and cut-off pieces inherit their source's tag.
struct CustomTags {
  static inline const std::string PuzzleTag = "Puzzle";
  static inline const std::string StaticPuzzleTag = "StaticPuzzle";
  static inline const std::string FailPuzzleTag = "FailPuzzle";
};
