#include "game/services/vorlin_app.h"

#include "engine/sdk/publisher_sdk.h"

namespace {
engine::PublisherSdk* g_sdk = nullptr;
}  // namespace

void VorlinApp::init(engine::PublisherSdk& sdk) {
  g_sdk = &sdk;
  // A second start of the same SDK is refused by the SDK itself with a warning.
  if (!sdk.IsStarted()) sdk.Start(engine::BuiltSdkAppKey());
}

engine::PublisherSdk* VorlinApp::Sdk() { return g_sdk; }

void VorlinApp::Shutdown() { g_sdk = nullptr; }
