#include "game/flow/project_installer.h"

#include <memory>

#include "game/level/level_service.h"
#include "game/ui/ui_service.h"

namespace Ombrel {

void ProjectInstaller::InstallBindings(engine::di::Container& container) {
  const bool isDebug = IsDebug;
  container.BindInterfacesAndSelf<UIService>().FromFactory(
      [isDebug](engine::di::Container&) { return std::make_unique<UIService>(isDebug); });
  container.BindInterfacesAndSelf<Infrastructure::LevelService>();
}

}  // namespace Ombrel
