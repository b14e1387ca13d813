#pragma once

// Registers the level record and the tutorial hook, which every level template may name, with the
// component registry. Calling it again is harmless.
void RegisterFlowComponents();
