/*
 * Returns the RUBOUT_APP_ID macro, so the identifier is fixed at compile time.
 */
#include "engine/device/app_identity.h"

namespace engine {

const char* ApplicationIdentifier() { return RUBOUT_APP_ID; }

}  // namespace engine
