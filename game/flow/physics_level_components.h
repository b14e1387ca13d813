#pragma once

// Registers what level templates name for physics levels: the physics overrides with their
// layer records and the physics-hint controller, and the physics controller service.
void RegisterPhysicsLevelComponents();
