#include "game/flow/level_data.h"

#include "engine/core/game_object.h"
#include "game/flow/tutorial_handler.h"

namespace Infrastructure {
namespace {

// Every component of the level implementing I, active or not, in hierarchy order.
template <class I>
std::vector<engine::Ref<I>> Gather(const std::vector<engine::Component*>& all) {
  std::vector<engine::Ref<I>> out;
  for (engine::Component* c : all) {
    if (auto ref = engine::RefAs<I>(c)) out.push_back(std::move(ref));
  }
  return out;
}

}  // namespace

void LevelData::GetData() {
  engine::GameObject* root = gameObject();
  // Elements in inactive parts of the level, which results may switch on later, count from the start.
  const std::vector<engine::Component*> all = root->GetComponentsInChildren<engine::Component>(true);
  Erasables = Gather<IErasable>(all);
  WinnableParts = Gather<IWinnable>(all);
  BlockAreas = Gather<IBlockArea>(all);
  Lifeables = Gather<ILifeable>(all);
  FailableItems = Gather<IFailable>(all);
  FluidComponents = Gather<::FluidComponent>(all);

  PhysicHintController = root->GetComponentInChildren<::PhysicHintController>(false);
  PhysicsOverrides = root->GetComponentInChildren<::PhysicsOverrides>(false);
  _overrideFailImagePos = root->GetComponent<OverrideFailImagePos>();
}

void LevelData::SetLifeablesState(bool state) {
  const auto lifeables = Lifeables;
  for (const auto& lifeable : lifeables) {
    if (!lifeable) continue;
    if (state) {
      lifeable->Start();
    } else {
      lifeable->End();
    }
  }
}

void LevelData::Init(bool isTutorial) {
  GetData();
  SetLifeablesState(true);
  if (!isTutorial) return;
  if (auto* handler = gameObject()->GetComponentInChildren<TutorialHandler>(false)) handler->Handle(true);
}

void LevelData::End() {
  SetLifeablesState(false);
  gameObject()->SetActive(false);
}

}  // namespace Infrastructure
