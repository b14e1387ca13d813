#pragma once

namespace engine {

// Registers the physics components with the template registry.
void RegisterPhysicsComponents();

}  // namespace engine
