#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The 32 named layers objects live on. "Default" is layer 0; the rest come from settings.
class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  // Mask with the bits of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<const char*> names);
  static void ResetNames();
};

}  // namespace engine
