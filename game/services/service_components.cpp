/*
 * Makes two service components creatable by name and tells the injector how to fill one of them.
 */
#include "game/services/service_components.h"

#include "engine/assets/component_registry.h"
#include "engine/di/injection.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/connection_service.h"
#include "game/services/vorlin_service.h"

void RegisterServiceComponents() {
  // The same name that ConnectionService::TypeName returns.
  engine::ComponentRegistry::Register<ConnectionService>("ConnectionService");
  engine::ComponentRegistry::Register<Ombrel::VorlinService>("VorlinService");
  engine::di::RegisterConstruct<Ombrel::VorlinService>(&Ombrel::VorlinService::Construct);
}
