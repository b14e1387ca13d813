#pragma once

#include <memory>

namespace engine {
class Template;
}

namespace Infrastructure {

// The five gameplay templates the game scene instantiates at start-up.
struct GameplayComponents {
  std::shared_ptr<engine::Template> WinEffectController;
  std::shared_ptr<engine::Template> ErasingController;
  std::shared_ptr<engine::Template> ErasingRender;
  std::shared_ptr<engine::Template> FluidRenderer;
  std::shared_ptr<engine::Template> HoldAreaCanvas;
};

}  // namespace Infrastructure
