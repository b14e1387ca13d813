#pragma once

#include <string>

#include "game/ui/base_window.h"

namespace Infrastructure {
class LevelService;
}

// Covers the screen between levels: shown by every reset, hidden by the next level start.
class BlockUI : public BaseWindow {
 public:
  std::string TypeName() const override { return "BlockUI"; }

  void Construct(Infrastructure::LevelService& levelService);

 protected:
  void OnAwake() override;

 private:
  Infrastructure::LevelService* _levelService = nullptr;
};
