#pragma once

// Registers every level element with the template registry, with its editor-set fields.
void RegisterElementComponents();
