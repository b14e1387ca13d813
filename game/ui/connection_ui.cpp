/*
 * Adds a show handler for each message window to the connection service, then hides both.
 * Construct must come before Awake, which otherwise logs an error and leaves the windows as they
 * are.
 */
#include "game/ui/connection_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/services/connection_service.h"

void ConnectionUI::Construct(ConnectionService& connectionService) {
  _connectionService = &connectionService;
}

void ConnectionUI::Awake() {
  ConnectionService* service = _connectionService.get();
  if (!service) {
    engine::Log::Error("ConnectionUI on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  // A window may be gone by the time the service calls; each handler looks first.
  service->OnBadConnectionCalled += [window = badConnectionWindow] {
    if (window) window->Show();
  };
  // Captures the window reference rather than this, so the handler does not depend on this
  // component still existing.
  service->OnNoConnectionCalled += [window = noConnectionWindow] {
    if (window) window->Show();
  };
  if (badConnectionWindow) badConnectionWindow->Hide();
  if (noConnectionWindow) noConnectionWindow->Hide();
}
