/*
 * Carries a hint from request to display: a granted reward sets a flag and restarts the level, and
 * the next level start sees the flag and raises the two hint events.
 */
#include "game/services/hint_service.h"

#include <utility>

#include "engine/core/log.h"
#include "game/level/level_service.h"
#include "game/services/vorlin_placements.h"
#include "game/services/vorlin_service.h"

HintService::HintService(Infrastructure::LevelService& levelService, Ombrel::VorlinService* vorlinService)
    : _levelService(levelService), _vorlinService(vorlinService) {}

void HintService::Initialize() {
  _levelService.OnNextLevelCalled.Subscribe([this] { isHintActive_ = false; });
  _levelService.OnLevelWon.Subscribe([this] { isHintActive_ = false; });
  _levelService.OnLevelStarted.Subscribe([this] {
    // The flag is not cleared here, so further restarts of the same level announce the hint again
    // until a win or a next level.
    if (!isHintActive_) return;
    OnPreHintActivated.Raise();
    OnHintActivated.Raise();
  });
}

void HintService::RequestHint(std::function<void(bool)> callback) {
  std::weak_ptr<HintService*> self = self_;
  auto combined = [callback = std::move(callback), self](bool result) {
    if (callback) callback(result);
    // Checked after the caller's callback, which may itself have ended this service.
    if (auto alive = self.lock()) (*alive)->HintRequestResult(result);
  };
  Ombrel::VorlinService* vorlin = _vorlinService.get();
  if (!vorlin) {
    // Without the wrapper no advertisement can come; say so rather than leave the caller waiting.
    engine::Log::Error("HintService: no advertising wrapper; hint refused");
    combined(false);
    return;
  }
  vorlin->RequestReward(VorlinReward::HINT, std::move(combined));
}

void HintService::HintRequestResult(bool result) {
  if (!result) return;
  // Set before the restart, since the level start it leads to tests this flag.
  isHintActive_ = true;
  _levelService.RestartCalled(false);
}
