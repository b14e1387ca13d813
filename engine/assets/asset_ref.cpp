/*
 * Tells GUIDs from other reference text and builds references with just one half filled in.
 */
#include "engine/assets/asset_ref.h"

#include <cctype>

namespace engine {

bool IsGuid(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

AssetRef AssetRef::FromGuid(std::string guid) {
  // key() and equality compare text exactly, so GUIDs must share one letter case.
  for (char& c : guid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  AssetRef ref;
  ref.guid = std::move(guid);
  return ref;
}

AssetRef AssetRef::FromPath(std::string path) {
  AssetRef ref;
  ref.path = std::move(path);
  return ref;
}

}  // namespace engine
