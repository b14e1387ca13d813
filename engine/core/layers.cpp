/*
 * Keeps one process-wide table of layer names indexed by layer number, and answers lookups by
 * scanning it; an empty string marks a slot without a name.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so an empty query would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Names()[layer];
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = name;
}

std::uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
  std::uint32_t mask = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    // Layer 3 adds 1u << 3 = 8; the unsigned 1 keeps the shift to bit 31 well defined.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Layers::ResetNames() {
  for (auto& n : Names()) n.clear();
  Names()[0] = "Default";
}

}  // namespace engine
