#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

// Something a camera draws: a material, a sorting order and world bounds. Lower orders are drawn
// first; a `SortingGroup` on an ancestor sorts its renderers together, as one, by its own order.
class Renderer : public Component {
 public:
  std::string TypeName() const override { return "Renderer"; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Materials loaded from content are shared by every renderer that names the same file: change
  // them only through `material()`, which gives this renderer a copy of its own.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
  }
  // The material this renderer alone draws with. The first call replaces the shared material (or
  // the renderer's built-in default) with a private copy, so property changes made through it touch
  // no other object; textures stay shared. Null when there is nothing to copy.
  const std::shared_ptr<Material>& material();

  // World-space box around what is drawn; empty (zero extents at the origin) when nothing is.
  virtual Bounds bounds() const = 0;
  // Draws with the given world-to-clip transform into the current target.
  virtual void Draw(const Mat3& world_to_clip) = 0;

  // Set by an owner that knows this renderer leaves every pixel outside the world boxes as it was
  // (its picture is transparent there): cameras then draw it only inside them, each pixel once.
  // None: anywhere; no boxes: nowhere.
  const std::optional<std::vector<Bounds>>& drawRegions() const { return drawRegions_; }
  void SetDrawRegions(std::optional<std::vector<Bounds>> regions) { drawRegions_ = std::move(regions); }

 protected:
  // The local box `local` under this object's transform, as an axis-aligned world box.
  Bounds WorldBounds(const Bounds& local) const;
  // The built-in shader drawn with when no material is set; empty when none is.
  virtual std::string_view DefaultShader() const { return {}; }

 private:
  int sortingOrder_ = 0;
  std::optional<std::vector<Bounds>> drawRegions_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

// Sorts every renderer on this object and below as one unit, at `sortingOrder`.
class SortingGroup : public Component {
 public:
  std::string TypeName() const override { return "SortingGroup"; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
