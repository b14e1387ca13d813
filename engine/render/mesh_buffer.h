#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/gl_context.h"

namespace engine {

// Vertex and index storage on the device, refilled whenever the shape changes. Missing uvs read
// as (0, 0) and missing colours as white.
class MeshBuffer {
 public:
  MeshBuffer() = default;
  MeshBuffer(const MeshBuffer&) = delete;
  MeshBuffer& operator=(const MeshBuffer&) = delete;

  // uvs and colours are either empty or one per position. Indices name triangles; an index out of
  // range, a count not divisible by 3 or a mismatched array leaves the buffer empty and returns
  // false with an error naming `what`.
  bool Upload(std::span<const Vec3> positions, std::span<const Vec2> uvs, std::span<const Color> colors,
              std::span<const uint32_t> indices, std::string_view what = "mesh");
  void Clear() { index_count_ = 0; }

  int IndexCount() const { return index_count_; }
  bool Empty() const { return index_count_ == 0; }
  // Issues the triangles with whatever program is bound.
  void Draw() const;

 private:
  GlObject vao_;
  GlObject vbo_;
  GlObject ibo_;
  int index_count_ = 0;
};

}  // namespace engine
