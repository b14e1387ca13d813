#pragma once

// Registers ropes, block areas, body activators and scenery with the template registry.
void RegisterLevelExtrasComponents();
