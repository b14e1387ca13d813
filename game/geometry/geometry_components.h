#pragma once

// Registers the erasing and water components with the template registry and their injection
// methods with the container.
void RegisterGeometryComponents();
