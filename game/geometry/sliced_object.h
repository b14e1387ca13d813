#pragma once

#include <string>

#include "engine/core/component.h"

// Marks a piece cut off an erasable. Attachments set hasAttachment; it is never saved with templates.
class SlicedObject : public engine::Component {
 public:
  std::string TypeName() const override { return "SlicedObject"; }

  bool hasAttachment = false;
};
