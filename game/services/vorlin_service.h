#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/di/container.h"

class ConnectionService;
namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure

namespace Ombrel {

// The game's side of the advertising SDK: interstitials before the next level and on restarts,
// the rewarded request behind a hint (connectivity check, then a bounded wait for an
// advertisement), its cancellation between levels, and the rating prompt.
class VorlinService : public engine::Component, public engine::di::IInitializable {
 public:
  // Real seconds a rewarded request waits for an advertisement to become available.
  static constexpr float timeForWaitingAds = 10;
  // Interstitials start after this shown level number.
  static constexpr int LastLevelWithoutInterstitial = 5;

  std::string TypeName() const override { return "VorlinService"; }

  void Construct(ConnectionService* connectionService, Infrastructure::LevelService& levelService,
                 Infrastructure::ProgressService& progressService);
  void Initialize() override;

  engine::Event<> OnCustomRateUsPopUpCalled;

  bool IsRewardLoading() const { return isRewardLoading_; }

  // Starts a rewarded request. False, and nothing more, while one is loading (or when this
  // object cannot run routines); `callback` is then never called.
  bool RequestReward(std::string placement, std::function<void(bool)> callback);
  void ShowRateUsPopup();

 private:
  engine::Routine ShowReward(std::string placement, std::function<void(bool)> callback);
  void ShowInterstitial(const std::string& placement, std::function<void()> callback);
  void StopLoadingRewarded();
  void ResetData();

  engine::Ref<ConnectionService> _connectionService;
  Infrastructure::LevelService* _levelService = nullptr;
  Infrastructure::ProgressService* _progressService = nullptr;
  bool isRewardLoading_ = false;
};

}  // namespace Ombrel
