#pragma once

#include <string>

#include "game/ui/base_window.h"

namespace Infrastructure {
class LevelService;
}

// What only physics levels show: hidden at every level start and shown again when the level is
// a physics level.
class RightCornerContent : public BaseWindow {
 public:
  std::string TypeName() const override { return "RightCornerContent"; }

  void Construct(Infrastructure::LevelService& levelService);

 protected:
  void OnAwake() override;

 private:
  Infrastructure::LevelService* _levelService = nullptr;
};
