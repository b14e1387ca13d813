#include "engine/engine_components.h"

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_components.h"
#include "engine/di/context.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"

namespace engine {

void RegisterEngineComponents() {
  // Asset types first: component fields load their assets through them.
  RegisterRenderAssets();
  RegisterAudioAssets();

  di::RegisterComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  // Each further layer adds its one call here (physics, animation, user interface).
}

}  // namespace engine
