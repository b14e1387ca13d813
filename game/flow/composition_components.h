#pragma once

// Registers the start-up composition: the two installers, the gameplay-components set, the level
// list, the audio configuration and the erasing game's injection.
void RegisterCompositionComponents();
