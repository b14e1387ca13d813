#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace Infrastructure {
class LevelService;
}

// The check mark and confetti of a win. The check mark stays until the next reset between levels.
class WinEffectController : public engine::Component {
 public:
  std::string TypeName() const override { return "WinEffectController"; }

  void Construct(Infrastructure::LevelService& levelService);

 protected:
  void Awake() override;

 private:
  friend void RegisterUiComponents();
  void OnLevelWon();
  void OnResetDataBetweenLevels();

  engine::Ref<engine::ParticleSystem> _winConfetti;
  // Switching it off and on again restarts its animation.
  engine::Ref<engine::GameObject> checkAnim;
  Infrastructure::LevelService* _levelService = nullptr;
};
