#pragma once

// Registers the erasing components with the template registry and their injection methods with
// the container.
void RegisterGeometryComponents();
