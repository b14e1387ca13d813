#include "game/flow/remote_configs_service.h"

#include "game/services/vorlin_game_config.h"

std::string RemoteConfigsService::LevelSequenceStringIndices() const {
  return VorlinGameConfig::Current().gameplay_sequence;
}
