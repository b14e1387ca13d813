#pragma once

namespace engine {

// Registers the user-interface components and their content fields (RectTransform, Canvas,
// CanvasGroup, Image, Text, Button, Slider, EventSystem). Call once at start-up with the other
// layers' registrations, before templates are read.
void RegisterUiTypes();

}  // namespace engine
