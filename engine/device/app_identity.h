#pragma once

namespace engine {

// The application's package identifier (build setting RUBOUT_APP_ID), as store links need it.
const char* ApplicationIdentifier();

}  // namespace engine
