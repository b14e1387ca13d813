#pragma once

// Registers the user-interface components and the UI and LosingEmojis assets with the component
// registry, each with its content fields, and the injection of every component that takes
// services. Needs the engine's user-interface and animation types registered first.
void RegisterUiComponents();
