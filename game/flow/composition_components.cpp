/*
 * Fills the component registry with the names under which data can set the fields of the
 * installers, the gameplay template set, the level list and the audio configuration. Each
 * registration ties a type name to a chain of fields, some with a validator that checks the value;
 * audio clips go through setters instead. The last step registers the injection method of
 * ErasingGame, which GameLoop creates through the container.
 */
#include "game/flow/composition_components.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/di/container.h"
#include "engine/di/injection.h"
#include "game/flow/asset_provider.h"
#include "game/flow/erasing_game.h"
#include "game/flow/game_scene_installer.h"
#include "game/flow/gameplay_components.h"
#include "game/flow/level_sequence.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/physics_controller.h"
#include "game/flow/project_installer.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/fluid_renderer.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/audio_config.h"
#include "game/services/hint_service.h"
#include "game/ui/hold_area_ui_controller.h"
#include "game/ui/ui.h"
#include "game/ui/ui_service.h"

namespace {

using engine::ComponentRegistry;

// Returns an empty string for a valid list, otherwise the text for the first problem found. Only
// the form of an entry is checked, not whether such an asset exists. Positions count from 0: if
// the second of three entries has 31 digits, the message names entry 1 and the third is not looked
// at.
std::string CheckLevelList(const std::vector<std::string>& levels) {
  if (levels.empty()) return "the level list is empty";
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string& g = levels[i];
    // The loop can only turn this flag off, so an entry of the wrong length stays invalid even if
    // all its characters are hex digits.
    bool hex = g.size() == 32;
    // The cast matters because isxdigit is undefined for the negative values that non-ASCII bytes
    // can have as plain char.
    for (char ch : g) hex = hex && std::isxdigit(static_cast<unsigned char>(ch));
    if (!hex) return "entry " + std::to_string(i) + " '" + g + "' is not a 32-hex-digit asset GUID";
  }
  return {};
}

using ClipSetter = void (*)(AudioConfig&, std::shared_ptr<engine::AudioClip>);

}  // namespace

void RegisterCompositionComponents() {
  ComponentRegistry::Register<Ombrel::ProjectInstaller>("ProjectInstaller")
      .Field("IsDebug", &Ombrel::ProjectInstaller::IsDebug);

  ComponentRegistry::RegisterData<Infrastructure::GameplayComponents>("GameplayComponents")
      .Field("WinEffectController", &Infrastructure::GameplayComponents::WinEffectController)
      .Field("ErasingController", &Infrastructure::GameplayComponents::ErasingController)
      .Field("ErasingRender", &Infrastructure::GameplayComponents::ErasingRender)
      .Field("FluidRenderer", &Infrastructure::GameplayComponents::FluidRenderer)
      .Field("HoldAreaCanvas", &Infrastructure::GameplayComponents::HoldAreaCanvas);

  // The data name is "levels" while the member is listOfLevels; the string is what the data must
  // match, so the member can be renamed without touching it.
  ComponentRegistry::RegisterData<LevelSequence>("LevelSequence")
      .Field("levels", &LevelSequence::listOfLevels,
             engine::Validator<std::vector<std::string>>(CheckLevelList));

  // Makes the setter for one clip member. The configuration holds its clips by value but receives
  // a shared pointer, so the clip is copied; a null pointer leaves the member as it was.
  auto clip = [](engine::AudioClip AudioConfig::*member) {
    return [member](AudioConfig& config, std::shared_ptr<engine::AudioClip> c) {
      if (c) config.*member = *c;
    };
  };
  ComponentRegistry::RegisterData<AudioConfig>("AudioConfig")
      .Setter<std::shared_ptr<engine::AudioClip>>("levelWonSound", clip(&AudioConfig::levelWonSound))
      .Field("levelWonVolume", &AudioConfig::levelWonVolume, engine::Between(0.0f, 1.0f))
      .Setter<std::shared_ptr<engine::AudioClip>>("buttonUISound", clip(&AudioConfig::buttonUISound))
      .Field("buttonUISoundVolume", &AudioConfig::buttonUISoundVolume, engine::Between(0.0f, 1.0f))
      .Setter<std::shared_ptr<engine::AudioClip>>("nextLevelSound", clip(&AudioConfig::nextLevelSound))
      .Field("nextLevelVolume", &AudioConfig::nextLevelVolume, engine::Between(0.0f, 1.0f))
      .Setter<std::shared_ptr<engine::AudioClip>>("backgroundMusic", clip(&AudioConfig::backgroundMusic))
      .Field("musicVolume", &AudioConfig::musicVolume, engine::Between(0.0f, 1.0f))
      .Setter<std::shared_ptr<engine::AudioClip>>("failSound", clip(&AudioConfig::failSound))
      .Setter<std::shared_ptr<engine::AudioClip>>("hintClip", clip(&AudioConfig::hintClip));

  ComponentRegistry::Register<Infrastructure::GameSceneInstaller>("GameSceneInstaller")
      .Field("_gameplayComponents", &Infrastructure::GameSceneInstaller::_gameplayComponents)
      .Field("mainLevelSequence", &Infrastructure::GameSceneInstaller::mainLevelSequence)
      .Field("UI", &Infrastructure::GameSceneInstaller::UI)
      .Field("_audioConfig", &Infrastructure::GameSceneInstaller::_audioConfig);

  // Hands the game its collaborators on creation; without this they would keep their null
  // defaults, and InitGame dereferences several of them.
  engine::di::RegisterConstruct<Infrastructure::ErasingGame>(&Infrastructure::ErasingGame::Construct);
}
