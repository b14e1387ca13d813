/*
 * Exercises shaders, materials and mesh buffers on top of the GlTest fixture. Shaders are looked
 * up by name, materials are built from them, and one test draws a mesh through a material and
 * reads a pixel back. Failure cases expect a null or false result together with an error that
 * names the culprit, so the LogCapture has to exist before the call it watches.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;
using engine::Vec4;
using rubout_test::GlTest;
namespace shader = engine::builtin_shader;

class ShaderTest : public GlTest {};

TEST_F(ShaderTest, EveryBuiltInShaderBuilds) {
  engine::LogCapture log;
  for (const engine::ShaderSource& source : engine::BuiltinShaderSources()) {
    auto built = Shader::Find(source.name);
    ASSERT_NE(built, nullptr) << source.name;
    EXPECT_EQ(built, Shader::Find(source.name)) << "built once per context: " << source.name;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ShaderTest, PropertyNamesTheGameSetsAreUniformsOfTheirShaders) {
  // GL reports location -1 for a name that is not an active uniform, including one that is
  // declared but never used. A renamed or optimised-out property therefore fails here instead of
  // being silently ignored when a material sets it.
  const std::pair<std::string_view, const char*> uses[] = {
      {shader::kMaskAccumulate, "_MainTex"},
      {shader::kMaskAccumulate, "_ResultTex"},
      {shader::kErasablePicture, "_MaskTex"},
      {shader::kErasablePicture, "_MinPos"},
      {shader::kErasablePicture, "_MaxPos"},
      {shader::kErasablePicture, "_MainTex"},
      {shader::kWater, "_RenderTex"},
      {shader::kWater, "_Color"},
      {shader::kWater, "_StrokeColor"},
      {shader::kWater, "_Cutoff"},
      {shader::kSprite, "_Color"},
      {shader::kMesh, "_MainTex"},
      {shader::kStroke, "_Color"},
      {shader::kBlur, "_TapOffsets"},
  };
  for (const auto& [name, property] : uses) {
    auto s = Shader::Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GE(s->UniformLocation(0, property), 0) << name << " " << property;
  }
  EXPECT_EQ(Shader::Find(shader::kSprite)->UniformLocation(0, "_NoSuchThing"), -1);
}

TEST_F(ShaderTest, CompileErrorIsLoggedWithTheShaderName) {
  engine::LogCapture log;
  // The first source uses an undeclared identifier and the second has no main, so no program can
  // come out of this pair.
  engine::ShaderSource broken{
      "broken-one", {{"#version 330 core\nvoid main() { nonsense; }", "#version 330 core\n"}}, {}};
  EXPECT_EQ(Shader::Create(broken), nullptr);
  EXPECT_TRUE(log.Contains("broken-one", engine::LogLevel::Error));
  EXPECT_EQ(Shader::Find("no-such-shader"), nullptr);
  EXPECT_TRUE(log.Contains("no-such-shader", engine::LogLevel::Error));
}

TEST_F(ShaderTest, MaterialReadsShaderDefaultsAndCopiesAreIndependent) {
  auto water = Material::FromShader(shader::kWater);
  ASSERT_NE(water, nullptr);
  EXPECT_FLOAT_EQ(water->GetFloat("_Cutoff"), 0.22f);
  EXPECT_EQ(water->GetColor(), Color::White());
  // The 0.22 above is read from the shader's defaults; a default does not count as a property set
  // on the material itself.
  EXPECT_FALSE(water->HasProperty("_Cutoff"));

  auto texture = engine::Texture::CreateBlank(2, 2);
  water->SetTexture("_RenderTex", texture);
  water->SetColor("_StrokeColor", Color(1, 0, 0, 1));
  // The copy starts with the values set so far. Later writes to it must not reach the original,
  // while the texture stays the same shared object in both.
  Material copy(*water);
  copy.SetColor("_StrokeColor", Color(0, 1, 0, 1));
  copy.SetFloat("_Cutoff", 0.5f);
  EXPECT_EQ(water->GetColor("_StrokeColor"), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(water->GetFloat("_Cutoff"), 0.22f);
  EXPECT_EQ(copy.GetColor("_StrokeColor"), Color(0, 1, 0, 1));
  EXPECT_EQ(copy.GetTexture("_RenderTex"), texture);
  EXPECT_TRUE(copy.Reads(texture.get()));
  EXPECT_EQ(copy.GetVector("_StrokeColor"), Vec4(0, 1, 0, 1));
}

TEST_F(ShaderTest, MaterialColourTintsWhatItDraws) {
  auto sprite = Material::FromShader(shader::kSprite);
  auto target = engine::RenderTexture::Create(2, 2);
  ASSERT_TRUE(sprite && target);
  sprite->SetColor(Color(0, 1, 0, 1));
  engine::MeshBuffer quad;
  // Vertex colour and material colour multiply per channel: (1, 1, 0) times (0, 1, 0) leaves (0,
  // 1, 0), which reads back as 0, 255, 0, 255.
  rubout_test::UploadQuad(quad, {-1, -1}, {1, 1}, Color(1, 1, 0, 1));
  engine::Graphics::SetRenderTarget(target);
  engine::Graphics::Clear(Color::Clear());
  engine::Graphics::DrawMesh(quad, engine::Mat3{}, *sprite);
  EXPECT_EQ(target->ReadPixels().At(0, 0), rubout_test::Rgba(0, 255, 0, 255));
}

struct BadMesh {
  const char* name;
  // Only the counts matter, as the test fills the arrays with default values. Zero uvs or colours
  // means the mesh has none, which is allowed.
  size_t positions, uvs, colors;
  std::vector<uint32_t> indices;
  const char* why;
};

class MeshBufferTest : public ShaderTest, public testing::WithParamInterface<BadMesh> {};

TEST_P(MeshBufferTest, InconsistentMeshIsRefusedAndLeftEmpty) {
  const BadMesh& c = GetParam();
  std::vector<engine::Vec3> positions(c.positions);
  std::vector<engine::Vec2> uvs(c.uvs);
  std::vector<Color> colors(c.colors);
  engine::MeshBuffer mesh;
  // A good upload comes first, so that Empty() afterwards proves a refused upload also drops the
  // old contents.
  rubout_test::UploadQuad(mesh, {-1, -1}, {1, 1});
  ASSERT_FALSE(mesh.Empty());
  engine::LogCapture log;
  EXPECT_FALSE(mesh.Upload(positions, uvs, colors, c.indices, "piece 7"));
  EXPECT_TRUE(mesh.Empty());
  EXPECT_TRUE(log.Contains("piece 7", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains(c.why, engine::LogLevel::Error));
}

// Each case breaks one rule. With 3 vertices the valid indices are 0 to 2, so 3 is past the end; 2
// indices do not make a triangle; 2 uvs or 4 colours do not match 3 vertices.
INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshBufferTest,
    testing::Values(BadMesh{"index_past_end", 3, 0, 0, {0, 1, 3}, "past the last vertex"},
                    BadMesh{"partial_triangle", 3, 0, 0, {0, 1}, "multiple of 3"},
                    BadMesh{"uv_count", 3, 2, 0, {0, 1, 2}, "uv count"},
                    BadMesh{"colour_count", 3, 0, 4, {0, 1, 2}, "colour count"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
