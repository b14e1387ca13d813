#pragma once

namespace engine {

// Registers the animation components (Animation, Animator) with their content fields, and clip
// and animator-controller files as asset types (their sprite and clip references are content
// references). Call once at start-up with the other layers' registrations.
void RegisterAnimationTypes();

}  // namespace engine
