#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/display.h"
#include "engine/render/mesh_buffer.h"

namespace rubout_test {

// One offscreen display for a whole suite: opening a GL context per test costs more than the test.
class GlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::DisplayOptions options;
    options.headless = true;
    display_ = engine::Display::Create(options);
  }
  static void TearDownTestSuite() { display_.reset(); }
  void SetUp() override { ASSERT_NE(display_, nullptr) << "no offscreen GL context"; }

  static engine::Display& display() { return *display_; }

 private:
  static inline std::unique_ptr<engine::Display> display_;
};

// An axis-aligned quad in clip space (-1..1), uv 0..1 over it.
inline void UploadQuad(engine::MeshBuffer& mesh, engine::Vec2 min, engine::Vec2 max,
                       engine::Color color = engine::Color::White()) {
  const engine::Vec3 positions[] = {
      {min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  const engine::Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const engine::Color colors[] = {color, color, color, color};
  const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  mesh.Upload(positions, uvs, colors, indices, "test quad");
}

inline std::array<uint8_t, 4> Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }

}  // namespace rubout_test
