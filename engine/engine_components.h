#pragma once

namespace engine {

// Registers every engine component and asset type content can name. Called once at start-up,
// before any template loads; registration is explicit because self-registering statics in a
// static library are dropped by the linker. Calling it again is harmless.
void RegisterEngineComponents();

}  // namespace engine
