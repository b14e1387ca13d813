#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"

// The lose window's pictures, in the order it cycles through them. Never empty once loaded.
struct LosingEmojis {
  std::vector<std::shared_ptr<engine::Sprite>> emojis;
};
