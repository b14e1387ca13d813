#pragma once

#include <string>

// Collider tag names that the level rules compare against; level objects carry them from the
// level templates, and cut-off pieces inherit their source's tag.
struct CustomTags {
  static inline const std::string PuzzleTag = "Puzzle";
  static inline const std::string StaticPuzzleTag = "StaticPuzzle";
  static inline const std::string FailPuzzleTag = "FailPuzzle";
};
