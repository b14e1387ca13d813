#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/elements/override_fail_image_pos.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_overrides.h"
#include "game/geometry/fluid_component.h"
#include "game/level/i_block_area.h"
#include "game/level/i_erasable.h"
#include "game/level/i_failable.h"
#include "game/level/i_level_record.h"
#include "game/level/i_lifeable.h"
#include "game/level/i_winnable.h"

namespace Infrastructure {

// The record on the root of every level: the task text and, once Init has run, the level's
// elements gathered by the contracts the level controller drives them through.
class LevelData : public engine::Component, public ILevelRecord {
 public:
  std::string TypeName() const override { return "LevelData"; }

  // Gathers the elements, starts the lifeables and, for a tutorial level, runs the tutorial hook.
  void Init(bool isTutorial);
  // Ends the lifeables and deactivates the level's root; the controller destroys it next.
  void End();

  // Destroyed components count as absent.
  bool HasPhysicPuzzle() const override { return static_cast<bool>(PhysicHintController); }
  const std::string& LevelAssetGUID() const { return levelAssetGUID_; }
  void SetLevelAssetGUID(std::string guid) { levelAssetGUID_ = std::move(guid); }

  std::string LevelTaskText;

  // Filled by GetData; never stored with the template.
  std::vector<engine::Ref<::FluidComponent>> FluidComponents;
  engine::Ref<::PhysicHintController> PhysicHintController;
  engine::Ref<::PhysicsOverrides> PhysicsOverrides;
  engine::Ref<OverrideFailImagePos> _overrideFailImagePos;
  std::vector<engine::Ref<IErasable>> Erasables;
  std::vector<engine::Ref<IWinnable>> WinnableParts;
  std::vector<engine::Ref<IBlockArea>> BlockAreas;
  std::vector<engine::Ref<IFailable>> FailableItems;

 private:
  void GetData();
  void SetLifeablesState(bool state);

  std::string levelAssetGUID_;
  std::vector<engine::Ref<ILifeable>> Lifeables;
};

}  // namespace Infrastructure
