#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

// One forbidden box of a block area: centred on the object, as large as its own scale. Neither
// its rotation nor its parents' scale count.
class BlockItem : public engine::Component {
 public:
  std::string TypeName() const override { return "BlockItem"; }

  engine::Bounds Bound() const { return engine::Bounds(transform().position(), transform().localScale()); }
};
