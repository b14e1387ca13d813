#pragma once

#include "engine/assets/field_record.h"

namespace Infrastructure {

// One pair of physics layers whose collision a physics level sets for itself.
struct LayersOverride : engine::FieldRecord {
  int layer1 = 0;
  int layer2 = 0;
  // True: the two layers pass through each other; false: they collide.
  bool ignore = false;
};

}  // namespace Infrastructure
