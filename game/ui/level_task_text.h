/*
 * Declares a component that mirrors the level service's task announcements in one text element.
 */
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Infrastructure {
class LevelService;
}

// Shows the task text each level announces before it starts.
class LevelTaskText : public engine::Component {
 public:
  std::string TypeName() const override { return "LevelTaskText"; }

  void Construct(Infrastructure::LevelService& levelService);

 protected:
  void Awake() override;

 private:
  friend void RegisterUiComponents();

  // May be empty: the handler tests it at each update and then drops the text.
  engine::Ref<engine::Text> _levelTaskText;
  Infrastructure::LevelService* _levelService = nullptr;
};
