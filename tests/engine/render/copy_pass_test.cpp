/*
 * Runs the mask, blur, water and plain copy passes on small textures and compares the pixels read
 * back with values worked out by hand. Masks are painted as quads, gathered into a result texture
 * by a blit, and then used to cut holes in a picture. Other tests pin down the rules of the blit
 * itself: a texture may be both source and destination, the current target and viewport survive,
 * and textures borrowed from the shared pool are returned. The current render target is global
 * state, so a test sets it before each clear or draw meant for another texture.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture_pool.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

using engine::Color;
using engine::FilterMode;
using engine::Graphics;
using engine::Mat3;
using engine::Material;
using engine::RenderTexture;
using engine::TextureFormat;
using engine::Vec2;
using engine::Vec4;
using rubout_test::GlTest;
using rubout_test::Rgba;
namespace shader = engine::builtin_shader;

class CopyPassTest : public GlTest {
 protected:
  // Marks a rectangle of a one-channel mask given in target pixels, as the erasing camera would.
  static void Mark(const std::shared_ptr<RenderTexture>& mask, engine::Rect pixels) {
    auto sprite = Material::FromShader(shader::kSprite);
    engine::MeshBuffer quad;
    const float w = static_cast<float>(mask->Width()), h = static_cast<float>(mask->Height());
    // Maps target pixels to clip space: in a mask 16 wide, x 0 becomes -1, 4 becomes -0.5 and 16
    // becomes 1. A rectangle of zero size collapses to a quad without area and marks nothing,
    // which the "unmasked" case relies on.
    rubout_test::UploadQuad(quad, {pixels.x / w * 2 - 1, pixels.y / h * 2 - 1},
                            {pixels.xMax() / w * 2 - 1, pixels.yMax() / h * 2 - 1}, Color(1, 0, 0, 1));
    // The mask stays the current target after this call, so a caller must select its own target
    // before it clears or draws anything else.
    Graphics::SetRenderTarget(mask);
    Graphics::DrawMesh(quad, Mat3{}, *sprite);
  }

  static int MarkedCount(const engine::Image& image) {
    int n = 0;
    // A texel counts as marked from the middle of the byte range upwards, judged by the first
    // channel, the one an R8 mask stores.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += image.At(x, y)[0] >= 128 ? 1 : 0;
    return n;
  }
};

TEST_F(CopyPassTest, AccumulationKeepsEveryMarkedTexelAndClearWipesIt) {
  auto camera = RenderTexture::Create(16, 16, TextureFormat::R8, FilterMode::Bilinear);
  auto result = RenderTexture::Create(16, 16, TextureFormat::R8, FilterMode::Point);
  ASSERT_TRUE(camera && result);
  auto copy = Material::FromShader(shader::kMaskAccumulate);
  auto clear = Material::FromShader(shader::kMaskClear);
  ASSERT_TRUE(copy && clear);
  copy->SetTexture("_MainTex", camera);
  // The result is bound as an input and is also the destination of the blits below, so a pass can
  // combine the new marks with those of earlier frames.
  copy->SetTexture("_ResultTex", result);

  // Frame 1 marks the left quarter, frame 2 (camera cleared in between) the top quarter.
  Graphics::SetRenderTarget(camera);
  Graphics::Clear(Color::Clear());
  Mark(camera, {0, 0, 4, 16});
  Graphics::Blit(camera, result, copy.get());
  Graphics::SetRenderTarget(camera);
  // Without this clear the camera would still hold the first strip, and the test would pass even
  // if the second blit simply overwrote the result.
  Graphics::Clear(Color::Clear());
  Mark(camera, {0, 12, 16, 4});
  Graphics::Blit(camera, result, copy.get());

  const engine::Image mask = result->ReadPixels();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Columns 0 to 3 come from the first frame and rows 12 to 15 from the second. The 4 by 4
      // corner where they cross is marked twice and must still read 255.
      const bool marked = x < 4 || y >= 12;
      EXPECT_EQ(mask.At(x, y)[0], marked ? 255 : 0) << x << "," << y;
    }

  // Each texture is cleared by a blit onto itself. The in-use count of 0 afterwards shows that no
  // borrowed texture is still held.
  Graphics::Blit(result, result, clear.get());
  Graphics::Blit(camera, camera, clear.get());
  EXPECT_EQ(MarkedCount(result->ReadPixels()), 0);
  EXPECT_EQ(MarkedCount(camera->ReadPixels()), 0);
  EXPECT_EQ(engine::RenderTexturePool::Shared().InUseCount(), 0);
}

struct MaskCase {
  const char* name;
  engine::Rect picture;  // target pixels covered by the picture
  engine::Rect marked;   // mask pixels marked (mask and target share a size)
};

// Adds only the parameter interface, because CopyPassTest already derives from testing::Test.
// TestWithParam would bring in a second Test base.
class ErasablePictureTest : public CopyPassTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(ErasablePictureTest, HidesExactlyTheMaskedTexels) {
  const MaskCase& c = GetParam();
  constexpr int kSize = 16;
  auto target = RenderTexture::Create(kSize, kSize);
  auto mask = RenderTexture::Create(kSize, kSize, TextureFormat::R8, FilterMode::Point);
  ASSERT_TRUE(target && mask);
  Graphics::SetRenderTarget(mask);
  // Cleared before marking, so that texels outside the marked rectangle are known to be 0.
  Graphics::Clear(Color::Clear());
  Mark(mask, c.marked);

  std::vector<uint8_t> green(4 * 4 * 4);
  // Sets bytes 1 and 3 of each four-byte pixel, green and alpha, which gives an opaque green
  // picture.
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  auto picture_texture = engine::Texture::FromPixels(4, 4, green, "green");
  auto picture = Material::FromShader(shader::kErasablePicture);
  ASSERT_TRUE(picture_texture && picture);
  picture->SetMainTexture(picture_texture);
  picture->SetTexture("_MaskTex", mask);
  // The picture's screen rectangle as fractions, as the erase mask expects it.
  picture->SetVector("_MinPos", Vec4(c.picture.x / kSize, c.picture.y / kSize));
  picture->SetVector("_MaxPos", Vec4(c.picture.xMax() / kSize, c.picture.yMax() / kSize));

  engine::MeshBuffer quad;
  // The same rectangle in clip space: 8 of 16 becomes 0 and 16 becomes 1.
  rubout_test::UploadQuad(quad, {c.picture.x / kSize * 2 - 1, c.picture.y / kSize * 2 - 1},
                          {c.picture.xMax() / kSize * 2 - 1, c.picture.yMax() / kSize * 2 - 1});
  Graphics::SetRenderTarget(target);
  // The blue background is what must remain visible both outside the picture and where the mask
  // hides it.
  Graphics::Clear(Color(0, 0, 1, 1));
  Graphics::DrawMesh(quad, Mat3{}, *picture);

  const engine::Image image = target->ReadPixels();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // Pixel centres keep the test off the rectangle edges. In "picture_in_a_corner" the mark
      // spans 6 to 10, so it hides only columns and rows 8 and 9 of the picture, 4 texels out of
      // 64.
      const bool shown = c.picture.Contains(p) && !c.marked.Contains(p);
      EXPECT_EQ(image.At(x, y), shown ? Rgba(0, 255, 0, 255) : Rgba(0, 0, 255, 255)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, ErasablePictureTest,
                         testing::Values(MaskCase{"unmasked", {0, 0, 16, 16}, {0, 0, 0, 0}},
                                         MaskCase{"left_half", {0, 0, 16, 16}, {0, 0, 8, 16}},
                                         MaskCase{"one_texel", {0, 0, 16, 16}, {5, 9, 1, 1}},
                                         MaskCase{"picture_in_a_corner", {8, 8, 8, 8}, {6, 6, 4, 4}},
                                         MaskCase{"mask_beside_picture", {0, 0, 8, 16}, {8, 0, 8, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mirrors across x: any read of a texel already written shows up as a wrong colour.
std::shared_ptr<Material> MirrorMaterial() {
  engine::ShaderSource source;
  source.name = "test-mirror";
  const std::string vertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
uniform mat4 u_MVP;
out vec2 v_UV;
void main() { gl_Position = u_MVP * vec4(a_Position, 1.0); v_UV = a_UV; })";
  const std::string fragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, vec2(1.0 - v_UV.x, v_UV.y)); })";
  // With blending off the fragment colour replaces the target's, so a wrong read is not mixed with
  // what was there before.
  source.passes.push_back({vertex, fragment, engine::BlendMode::Off});
  auto s = engine::Shader::Create(source);
  // A shader that cannot be created gives null, which the caller's assertion reports before
  // anything is drawn.
  return s ? std::make_shared<Material>(s) : nullptr;
}

TEST_F(CopyPassTest, SelfCopyReadsTheTextureAsItWasBeforeThePass) {
  auto rt = RenderTexture::Create(8, 2, TextureFormat::RGBA8, FilterMode::Point);
  auto mirror = MirrorMaterial();
  ASSERT_TRUE(rt && mirror);
  Graphics::SetRenderTarget(rt);
  Graphics::Clear(Color(0, 0, 1, 1));
  // The rectangle limits the next clear to columns 0 to 2. An uneven split is needed, since a
  // pattern that is its own mirror image would look the same after the pass.
  Graphics::SetRenderTarget(rt, {0, 0, 3, 2});
  Graphics::Clear(Color(1, 0, 0, 1));

  Graphics::Blit(rt, rt, mirror.get());

  const engine::Image image = rt->ReadPixels();
  // Column x samples column 7 - x, so 5 reads 2 and is red, while 4 reads 3 and is blue.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(image.At(x, y), x >= 5 ? Rgba(255, 0, 0, 255) : Rgba(0, 0, 255, 255)) << x;
  // The texture set aside for the pass went back to the pool.
  EXPECT_EQ(engine::RenderTexturePool::Shared().InUseCount(), 0);
  // The pool is shared with other tests, which may have left textures of their own, so only a
  // lower bound can be checked.
  EXPECT_GE(engine::RenderTexturePool::Shared().IdleCount(), 1);
}

TEST_F(CopyPassTest, BlitKeepsTheCurrentTargetAndViewport) {
  auto a = RenderTexture::Create(8, 8);
  auto b = RenderTexture::Create(4, 4);
  ASSERT_TRUE(a && b);
  Graphics::SetRenderTarget(a, {2, 2, 4, 4});
  Graphics::Blit(a, b);
  EXPECT_EQ(Graphics::RenderTarget(), a);
  EXPECT_EQ(Graphics::Viewport(), engine::Rect(2, 2, 4, 4));
  // No target is set between the blit and this clear, so the pixels show where drawing really
  // goes, not just what the getters report. The viewport covers 2 to 5 on both axes: 3, 3 turns
  // white and 0, 0 stays untouched.
  Graphics::Clear(Color(1, 1, 1, 1));
  const engine::Image image = a->ReadPixels();
  EXPECT_EQ(image.At(3, 3), Rgba(255, 255, 255, 255));
  EXPECT_EQ(image.At(0, 0), Rgba(0, 0, 0, 0));
}

TEST_F(CopyPassTest, FourTapPassAveragesTheTapsInSourceTexels) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 0);
  auto set = [&](int x, int y) {
    // Fills all four channels of one pixel. For 1, 1 the first byte is (1 * 4 + 1) * 4 = 20.
    for (int k = 0; k < 4; ++k) pixels[static_cast<size_t>((y * 4 + x) * 4 + k)] = 255;
  };
  set(1, 1);
  auto src = engine::Texture::FromPixels(4, 4, pixels, "dot", FilterMode::Point);
  auto dst = RenderTexture::Create(4, 4, TextureFormat::RGBA8, FilterMode::Point);
  auto blur = Material::FromShader(shader::kBlur);
  ASSERT_TRUE(src && dst && blur);
  Graphics::BlitMultiTap(src, dst, *blur, {Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{1, -1}});
  const engine::Image image = dst->ReadPixels();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Only the four diagonal neighbours of the dot see it, through one tap of four.
      const bool diagonal = (x == 0 || x == 2) && (y == 0 || y == 2);
      // Pixel 0, 0 reaches the dot at 1, 1 through the offset 1, 1 alone, and its other taps read
      // black. That gives 255 / 4 = 63.75, so 64 with a tolerance of 1 for rounding.
      EXPECT_NEAR(image.At(x, y)[0], diagonal ? 64 : 0, 1) << x << "," << y;
    }
}

TEST_F(CopyPassTest, WaterIsEmptyBelowTheCutoffOutlinedJustAboveItAndFilledInside) {
  const uint8_t alphas[] = {0, 50, 64, 128, 255};  // 0.0, 0.196, 0.25, 0.5, 1.0
  std::vector<uint8_t> pixels;
  for (uint8_t a : alphas) pixels.insert(pixels.end(), {255, 255, 255, a});
  // Five texels drawn onto five pixels with point filtering keep each alpha apart. Blending
  // between neighbours would move values across the cutoff.
  auto fluid = engine::Texture::FromPixels(5, 1, pixels, "fluid", FilterMode::Point);
  auto target = RenderTexture::Create(5, 1, TextureFormat::RGBA8, FilterMode::Point);
  auto water = Material::FromShader(shader::kWater);
  ASSERT_TRUE(fluid && target && water);
  water->SetTexture("_RenderTex", fluid);
  water->SetColor("_Color", Color(0, 0, 1, 1));
  water->SetColor("_StrokeColor", Color(0, 1, 0, 1));
  // Lies between the second and third alphas: 0.196 stays empty and 0.25 gets the stroke colour,
  // while 0.5 and 1.0 are far enough above to get the fill colour.
  water->SetFloat("_Cutoff", 0.22f);

  engine::MeshBuffer quad;
  rubout_test::UploadQuad(quad, {-1, -1}, {1, 1});
  Graphics::SetRenderTarget(target);
  Graphics::Clear(Color(0, 0, 0, 0));
  Graphics::DrawMesh(quad, Mat3{}, *water);
  const engine::Image image = target->ReadPixels();
  EXPECT_EQ(image.At(0, 0), Rgba(0, 0, 0, 0));
  EXPECT_EQ(image.At(1, 0), Rgba(0, 0, 0, 0));
  EXPECT_EQ(image.At(2, 0), Rgba(0, 255, 0, 255));
  EXPECT_EQ(image.At(3, 0), Rgba(0, 0, 255, 255));
  EXPECT_EQ(image.At(4, 0), Rgba(0, 0, 255, 255));
}

TEST_F(CopyPassTest, PlainBlitScalesIntoAnotherSize) {
  auto src = RenderTexture::Create(2, 2, TextureFormat::RGBA8, FilterMode::Point);
  auto dst = RenderTexture::Create(8, 8, TextureFormat::RGBA8, FilterMode::Point);
  ASSERT_TRUE(src && dst);
  Graphics::SetRenderTarget(src);
  Graphics::Clear(Color(0, 0, 0, 1));
  // Only texel 1, 1 becomes white. Scaled from 2 to 8 each texel covers 4 pixels per axis, so
  // white fills 4 to 7. Pixel 6, 6 lies in it, while 1, 6 comes from texel 0, 1 and is opaque
  // black.
  Graphics::SetRenderTarget(src, {1, 1, 1, 1});
  Graphics::Clear(Color(1, 1, 1, 1));
  Graphics::Blit(src, dst);
  const engine::Image image = dst->ReadPixels();
  EXPECT_EQ(image.At(6, 6), Rgba(255, 255, 255, 255));
  EXPECT_EQ(image.At(1, 6), Rgba(0, 0, 0, 255));
}

TEST_F(CopyPassTest, PassNumberPastTheShaderIsAnErrorAndDrawsNothing) {
  engine::LogCapture log;
  auto dst = RenderTexture::Create(2, 2);
  auto copy = Material::FromShader(shader::kCopy);
  ASSERT_TRUE(dst && copy);
  // The source is null as well, yet the message expected is the one about the pass number. The
  // capture has to exist before this call to see it.
  Graphics::Blit(nullptr, dst, copy.get(), 3);
  EXPECT_TRUE(log.Contains("has no pass 3", engine::LogLevel::Error));
  EXPECT_EQ(dst->ReadPixels().At(0, 0), Rgba(0, 0, 0, 0));
}

}  // namespace
