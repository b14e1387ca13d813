#pragma once

// Registers the game flow's level-template components (the level record, the tutorial hook, the
// physics hint and the physics overrides) with the component registry. Calling it again is harmless.
void RegisterFlowComponents();
