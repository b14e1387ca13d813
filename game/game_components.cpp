#include "game/game_components.h"

#include "game/elements/element_components.h"
#include "game/flow/composition_components.h"
#include "game/flow/flow_components.h"
#include "game/flow/physics_level_components.h"
#include "game/geometry/geometry_components.h"
#include "game/services/service_components.h"
#include "game/ui/ui_components.h"

void RegisterGameComponents() {
  RegisterServiceComponents();
  RegisterFlowComponents();
  RegisterPhysicsLevelComponents();
  RegisterGeometryComponents();
  RegisterElementComponents();
  RegisterUiComponents();
  RegisterCompositionComponents();
}
