/*
 * Checks mesh arrays, interleaves them into one vertex buffer and draws them as indexed triangles.
 * Upload validates its input before it touches the device, creates the vertex array and its two
 * buffers when there is no current one, and otherwise refills them. Draw relies on the layout and
 * index buffer recorded in that vertex array, and on index_count_, which is nonzero only after a
 * complete upload.
 */
#include "engine/render/mesh_buffer.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

void DeleteVertexArray(unsigned id) { glDeleteVertexArrays(1, &id); }
void DeleteBuffer(unsigned id) { glDeleteBuffers(1, &id); }

// The interleaved layout; the attribute pointers in Upload take their offsets and component counts
// from these fields, so both must change together.
struct Vertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

}  // namespace

bool MeshBuffer::Upload(std::span<const Vec3> positions, std::span<const Vec2> uvs,
                        std::span<const Color> colors, std::span<const uint32_t> indices,
                        std::string_view what) {
  // Zeroed first, so a failing return below leaves the buffer empty and Draw does nothing.
  index_count_ = 0;
  auto fail = [&](const std::string& why) {
    Log::Error("Mesh " + std::string(what) + " not uploaded: " + why);
    return false;
  };
  if (!GlContext::Alive()) return fail("no graphics context");
  if (!uvs.empty() && uvs.size() != positions.size()) return fail("uv count differs from vertex count");
  if (!colors.empty() && colors.size() != positions.size())
    return fail("colour count differs from vertex count");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (uint32_t i : indices)
    if (i >= positions.size()) return fail("index " + std::to_string(i) + " is past the last vertex");
  // No triangles counts as success: the buffer stays empty and no buffer data is sent.
  if (indices.empty()) return true;

  std::vector<Vertex> vertices(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const Vec2 uv = uvs.empty() ? Vec2{} : uvs[i];
    const Color c = colors.empty() ? Color::White() : colors[i];
    vertices[i] = {positions[i].x, positions[i].y, positions[i].z, uv.x, uv.y, c.r, c.g, c.b, c.a};
  }

  if (!vao_.IsCurrent()) {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    vao_ = GlObject(id, DeleteVertexArray);
    glGenBuffers(1, &id);
    vbo_ = GlObject(id, DeleteBuffer);
    glGenBuffers(1, &id);
    ibo_ = GlObject(id, DeleteBuffer);
    // The vertex array records the index buffer binding, and each attribute pointer records the
    // array buffer bound at that moment, so all three must be bound before the pointers are set.
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
  } else {
    glBindVertexArray(vao_.id());
    // Only the array buffer needs binding again; the vertex array brings its index buffer along.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_DYNAMIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere cannot change this vertex array.
  glBindVertexArray(0);
  index_count_ = static_cast<int>(indices.size());
  return true;
}

void MeshBuffer::Draw() const {
  if (index_count_ == 0 || !vao_.IsCurrent()) return;
  glBindVertexArray(vao_.id());
  glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace engine
