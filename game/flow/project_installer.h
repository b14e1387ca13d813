#pragma once

#include <string>

#include "engine/di/context.h"

namespace Ombrel {

// The application-wide installer: the two hubs that live for the whole run.
class ProjectInstaller : public engine::di::Installer {
 public:
  std::string TypeName() const override { return "ProjectInstaller"; }
  void InstallBindings(engine::di::Container& container) override;

  bool IsDebug = false;
};

}  // namespace Ombrel
