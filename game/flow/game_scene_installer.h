#pragma once

#include <memory>
#include <string>

#include "engine/di/context.h"
#include "game/flow/gameplay_components.h"
#include "game/flow/level_sequence.h"
#include "game/services/audio_config.h"

class UI;

namespace Infrastructure {

// The game scene's installer: every service, the level order, the five gameplay components and
// the user interface, bound in that order; at scene start it sets the frame rate and touch mode
// and creates the frame loop "Game".
class GameSceneInstaller : public engine::di::Installer {
 public:
  std::string TypeName() const override { return "GameSceneInstaller"; }
  void InstallBindings(engine::di::Container& container) override;

  std::shared_ptr<GameplayComponents> _gameplayComponents;
  std::shared_ptr<::LevelSequence> mainLevelSequence;
  std::shared_ptr<::UI> UI;
  std::shared_ptr<AudioConfig> _audioConfig;

 protected:
  void Start() override;

 private:
  void BindServices(engine::di::Container& container);
  void BindLevelSequence(engine::di::Container& container);
  void BindGameplayComponents(engine::di::Container& container);
  void BindUIElements(engine::di::Container& container);

  engine::di::Container* container_ = nullptr;
};

}  // namespace Infrastructure
