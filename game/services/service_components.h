#pragma once

// Registers the services that live as components (the connection check and the advertising
// wrapper) with the component registry, and the wrapper's injection method.
void RegisterServiceComponents();
