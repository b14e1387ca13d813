/*
 * Hands an already built GameEnvironment to dependency injection; Application adds this component
 * to the project object before it installs that object's Context.
 */
#pragma once

#include <string>

#include "engine/di/container.h"
#include "engine/di/context.h"
#include "game/flow/game_environment.h"

namespace app {

// Binds what the application hands the game into the application-wide container.
class EnvironmentInstaller : public engine::di::Installer {
 public:
  explicit EnvironmentInstaller(Infrastructure::GameEnvironment* environment) : environment_(environment) {}
  std::string TypeName() const override { return "EnvironmentInstaller"; }
  void InstallBindings(engine::di::Container& container) override {
    container.BindInterfacesAndSelf<Infrastructure::GameEnvironment>().FromInstance(environment_);
  }

 private:
  // Not owned: Application's State holds the environment and passes in the raw pointer.
  Infrastructure::GameEnvironment* environment_;
};

}  // namespace app
