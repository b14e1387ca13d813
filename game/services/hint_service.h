#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"

namespace Infrastructure {
class LevelService;
}
namespace Ombrel {
class VorlinService;
}

// Turns a watched rewarded advertisement into a hint: the level restarts without an interstitial
// and the hint is announced when it starts again. The hint holds until the level is won or the game
// moves on; it is never stored.
class HintService : public engine::di::IInitializable {
 public:
  HintService(Infrastructure::LevelService& levelService, Ombrel::VorlinService* vorlinService);
  HintService(const HintService&) = delete;
  HintService& operator=(const HintService&) = delete;

  void Initialize() override;

  bool IsHintActive() const { return isHintActive_; }
  engine::Event<> OnPreHintActivated;
  engine::Event<> OnHintActivated;

  // `callback` learns the advertisement's outcome before the hint is granted. A request refused
  // because another is loading never calls back.
  void RequestHint(std::function<void(bool)> callback);

 private:
  void HintRequestResult(bool result);

  Infrastructure::LevelService& _levelService;
  engine::Ref<Ombrel::VorlinService> _vorlinService;
  bool isHintActive_ = false;
  // The SDK may hold the combined callback after this service is gone.
  std::shared_ptr<HintService*> self_ = std::make_shared<HintService*>(this);
};
