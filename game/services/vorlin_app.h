#pragma once

namespace engine {
class PublisherSdk;
}

// Start-up of the publisher SDK, and the SDK instance the game's services talk to.
class VorlinApp {
 public:
  // Starts `sdk` with the build's application key (never logged) and makes it the game's SDK.
  // The SDK must outlive its use; call Shutdown before it goes away.
  static void init(engine::PublisherSdk& sdk);
  // The game's SDK; null before init. Callers treat a missing SDK as one with nothing to offer.
  static engine::PublisherSdk* Sdk();
  static void Shutdown();
};
