#pragma once

// Registers the physics-level pieces that level templates name: the physics overrides with their
// layer records and the physics-hint controller, and the physics controller service.
void RegisterPhysicsLevelComponents();
