/*
 * Calls the registration function of one engine module after another, asset types first and
 * component and UI types after them, so that content can name them once it returns; it keeps no
 * state of its own.
 */
#include "engine/engine_components.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_components.h"
#include "engine/di/context.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineComponents() {
  // Asset types first: component fields load their assets through them.
  RegisterRenderAssets();
  RegisterAudioAssets();

  di::RegisterComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterAnimationTypes();
  RegisterUiTypes();
  RegisterPhysicsComponents();
}

}  // namespace engine
