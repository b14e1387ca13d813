#pragma once

#include <cstdint>

// How an item shows and hides, from the clips it carries.
enum class UIShowHideMode : std::int32_t {
  general = 0,         // fade or switch both ways
  OpenAnimation = 1,   // open clip on show, fade or switch on hide
  CloseAnimation = 2,  // fade or switch on show, close clip on hide
  BothAnimation = 3,   // open clip on show, close clip on hide
};
