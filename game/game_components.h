#pragma once

// Registers every component and data asset of the game with the template registry. The one
// place: self-registration from static libraries would be dropped by the linker.
void RegisterGameComponents();
