#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure

// Shows the level's number at every level start, as a space and the digits (" 12").
class LevelNumText : public engine::Component {
 public:
  std::string TypeName() const override { return "LevelNumText"; }

  void Construct(Infrastructure::ProgressService& progressService,
                 Infrastructure::LevelService& levelService);

 protected:
  void Awake() override;

 private:
  friend void RegisterUiComponents();
  void ShowLevelNumber();

  engine::Ref<engine::Text> _levelNumText;
  Infrastructure::ProgressService* _progressService = nullptr;
  Infrastructure::LevelService* _levelService = nullptr;
};
