#pragma once

#include <string>
#include <string_view>

namespace engine {

// True for a catalogue GUID: exactly 32 hex digits.
bool IsGuid(std::string_view text);

// A reference to an asset as content writes it: a catalogue GUID or a path under the content root.
// The asset system fills in whichever half the catalogue knows.
struct AssetRef {
  std::string guid;  // lower-case hex; empty when the asset is not in the catalogue
  std::string path;  // content-relative path of the file; empty until resolved

  static AssetRef FromGuid(std::string guid);
  static AssetRef FromPath(std::string path);

  bool empty() const { return guid.empty() && path.empty(); }
  // The key loads and caches use: the GUID when there is one, else the path.
  const std::string& key() const { return guid.empty() ? path : guid; }
  // As content would write it, for messages.
  std::string ToString() const { return guid.empty() ? path : guid; }
  bool operator==(const AssetRef& other) const { return key() == other.key(); }
};

}  // namespace engine
