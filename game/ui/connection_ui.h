#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/base_window.h"

class ConnectionService;

// Hooks the two connection messages to the connection service's callbacks; both start hidden.
class ConnectionUI : public engine::Component {
 public:
  std::string TypeName() const override { return "ConnectionUI"; }

  void Construct(ConnectionService& connectionService);

 protected:
  void Awake() override;

 private:
  friend void RegisterUiComponents();

  engine::Ref<DefaultWindow> noConnectionWindow;
  engine::Ref<DefaultWindow> badConnectionWindow;
  engine::Ref<ConnectionService> _connectionService;
};
