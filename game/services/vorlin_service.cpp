#include "game/services/vorlin_service.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/connection_service.h"
#include "game/services/vorlin_app.h"
#include "game/services/vorlin_placements.h"

namespace Ombrel {

void VorlinService::Construct(ConnectionService* connectionService,
                              Infrastructure::LevelService& levelService,
                              Infrastructure::ProgressService& progressService) {
  _connectionService = connectionService;
  _levelService = &levelService;
  _progressService = &progressService;
}

void VorlinService::Initialize() {
  if (!_levelService) {
    engine::Log::Error("VorlinService: Initialize before Construct; no advertising this run");
    return;
  }
  // Owned by this component, so a destroyed wrapper is skipped rather than called.
  _levelService->OnLevelWon.Subscribe([this] { StopLoadingRewarded(); }, this);
  _levelService->OnResetDataBetweenLevels.Subscribe([this] { ResetData(); }, this);
  _levelService->OnRestartInterstitialCalled.Subscribe(
      [this] { ShowInterstitial(VorlinInterstitial::RESTART_LEVEL, nullptr); }, this);
  _levelService->OnNextLevelInterstitialCalled.Subscribe(
      [this](Infrastructure::LevelService::Continuation next) {
        ShowInterstitial(VorlinInterstitial::AFTER_LEVEL, std::move(next));
      },
      this);
}

void VorlinService::ShowInterstitial(const std::string& placement, std::function<void()> callback) {
  // The next level starts only through this continuation: it must run, and only once, whatever the
  // SDK does with it.
  if (callback) {
    callback = [inner = std::move(callback), ran = std::make_shared<bool>(false)] {
      if (*ran) return;
      *ran = true;
      inner();
    };
  }
  const int shownLevel = _progressService ? _progressService->LevelShowNumber() : 0;
  engine::PublisherSdk* sdk = VorlinApp::Sdk();
  if (sdk && shownLevel > LastLevelWithoutInterstitial && sdk->IsInterstitialAvailable(placement, 0)) {
    // The simulated SDK completes a show that fails on its next update, so the continuation
    // still comes, once.
    sdk->ShowInterstitial(placement, std::move(callback), 0);
    return;
  }
  if (callback) callback();
}

bool VorlinService::RequestReward(std::string placement, std::function<void(bool)> callback) {
  if (isRewardLoading_) return false;
  return static_cast<bool>(StartCoroutine(ShowReward(std::move(placement), std::move(callback))));
}

engine::Routine VorlinService::ShowReward(std::string placement, std::function<void(bool)> callback) {
  isRewardLoading_ = true;
  auto connected = std::make_shared<bool>(false);
  engine::RoutineHandle check;
  if (ConnectionService* connection = _connectionService.get()) {
    check = StartCoroutine(
        connection->CheckConnectionState([connected](bool answer) { *connected = answer; }, -1));
  }
  co_await engine::WaitForRoutine(check);

  if (!*connected) {
    if (callback) callback(false);
    if (ConnectionService* connection = _connectionService.get()) {
      if (connection->OnNoConnectionCalled) connection->OnNoConnectionCalled.Invoke();
    }
    isRewardLoading_ = false;
    co_return;
  }

  if (engine::PublisherSdk* sdk = VorlinApp::Sdk(); sdk && sdk->IsRewardedAvailable(placement)) {
    // From here the SDK calls back, once, when the advertisement closes.
    sdk->ShowRewarded(placement, std::move(callback));
    isRewardLoading_ = false;
    co_return;
  }

  // Real time: a hint wait is not stretched or frozen by the game's time scale.
  const double deadline = engine::Time::realtimeSinceStartup() + timeForWaitingAds;
  while (engine::Time::realtimeSinceStartup() < deadline) {
    if (engine::PublisherSdk* sdk = VorlinApp::Sdk(); sdk && sdk->IsRewardedAvailable(placement)) {
      sdk->ShowRewarded(placement, std::move(callback));
      isRewardLoading_ = false;
      co_return;
    }
    co_await engine::NextFrame();
  }

  if (callback) callback(false);
  if (ConnectionService* connection = _connectionService.get()) {
    if (connection->OnBadConnectionCalled) connection->OnBadConnectionCalled.Invoke();
  }
  isRewardLoading_ = false;
}

// A request already handed to the SDK is not affected; one still waiting ends silently.
void VorlinService::StopLoadingRewarded() {
  if (!isRewardLoading_) return;
  isRewardLoading_ = false;
  StopAllCoroutines();
}

void VorlinService::ResetData() { StopLoadingRewarded(); }

void VorlinService::ShowRateUsPopup() {
  engine::PublisherSdk* sdk = VorlinApp::Sdk();
  if (sdk && sdk->RatingPrompt(0)) OnCustomRateUsPopUpCalled.Raise();
}

}  // namespace Ombrel
