/*
 * Covers textures from file to GPU and back: PNG saving and loading, size limits, blank textures,
 * render targets and the pool that recycles them. Pixel data is RGBA with the bottom row first
 * throughout. Textures that keep their pixels are checked directly, while the others are drawn or
 * cleared into a render target and read back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_texture_pool.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::FilterMode;
using engine::RenderTexture;
using engine::Texture;
using engine::TextureFormat;
using rubout_test::GlTest;

class TextureTest : public GlTest {};

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndBottomRowFirst) {
  engine::Image image;
  image.width = 3;
  image.height = 2;
  // Bottom row red, green, blue; top row transparent, half-grey, white.
  image.rgba = {255, 0, 0, 255, 0,   255, 0,   255, 0,   0,   255, 255,
                0,   0, 0, 0,   128, 128, 128, 128, 255, 255, 255, 255};
  rubout_test::TempDir dir;
  ASSERT_TRUE(image.SavePng(dir / "t.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "t.png.partial"));

  auto texture = Texture::LoadPng(dir / "t.png", FilterMode::Point);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_TRUE(texture->IsReadable());
  // Comparing all bytes also guards against alpha being multiplied into colour: the half-grey
  // texel would change from 128 to about 64.
  EXPECT_EQ(texture->Pixels(), image.rgba);
  EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(texture->GetPixel(2, 1), Color(1, 1, 1, 1));
  // x = 3 is one past the last column; reading outside the texture gives clear instead of failing.
  EXPECT_EQ(texture->GetPixel(3, 0), Color::Clear());
}

struct BadPng {
  const char* name;
  const char* bytes;  // null: no file at all
};

class BadPngTest : public TextureTest, public testing::WithParamInterface<BadPng> {};

TEST_P(BadPngTest, IsRefusedWithTheFileNamed) {
  rubout_test::TempDir dir;
  const auto file = dir / (std::string(GetParam().name) + ".png");
  // A null entry leaves the file absent, while "" creates an empty one. The temporary stream
  // closes at the end of the statement, so the bytes are on disk before the load.
  if (GetParam().bytes != nullptr) std::ofstream(file, std::ios::binary) << GetParam().bytes;
  engine::LogCapture log;
  EXPECT_EQ(Texture::LoadPng(file), nullptr);
  EXPECT_TRUE(log.Contains(file.string(), engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, BadPngTest,
                         testing::Values(BadPng{"missing", nullptr}, BadPng{"empty", ""},
                                         BadPng{"not_png", "GIF89a this is no png"},
                                         BadPng{"truncated", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, SizesOutsideTheDeviceRangeAreRefused) {
  engine::LogCapture log;
  EXPECT_EQ(Texture::CreateBlank(0, 4), nullptr);
  EXPECT_EQ(RenderTexture::Create(-1, 4), nullptr);
  // The height is valid here, so only the width, one over the device limit, can cause the refusal.
  EXPECT_EQ(RenderTexture::Create(Texture::MaxSize() + 1, 1), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
  const uint8_t three_bytes[] = {1, 2, 3};
  // A 1 x 1 RGBA texture needs 4 bytes; the 3 given must be refused before anything reads past
  // them.
  EXPECT_EQ(Texture::FromPixels(1, 1, three_bytes, "short"), nullptr);
  EXPECT_TRUE(log.Contains("short", engine::LogLevel::Error));
}

TEST_F(TextureTest, BlankTextureIsTransparentAndNotReadable) {
  auto blank = Texture::CreateBlank(1080, 2340);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->Size(), engine::Vec2(1080, 2340));
  EXPECT_FALSE(blank->IsReadable());
  auto rt = RenderTexture::Create(4, 4);
  ASSERT_NE(rt, nullptr);
  // No pixels are kept on the CPU side, so the content is checked by drawing it. GL leaves newly
  // allocated storage undefined, which means a blank texture has to be cleared explicitly.
  engine::Graphics::Blit(blank, rt);
  EXPECT_EQ(rt->ReadPixels().At(2, 2), rubout_test::Rgba(0, 0, 0, 0));
}

TEST_F(TextureTest, OneChannelTargetReadsBackAsRed) {
  auto mask = RenderTexture::Create(2, 2, TextureFormat::R8, FilterMode::Point);
  ASSERT_NE(mask, nullptr);
  engine::Graphics::SetRenderTarget(mask);
  engine::Graphics::Clear(Color(1, 1, 1, 1));
  // Only red is stored. Green and blue read back as 0 and alpha as 1, even though the target was
  // cleared to white.
  EXPECT_EQ(mask->ReadPixels().At(1, 1), rubout_test::Rgba(255, 0, 0, 255));
}

TEST_F(TextureTest, PoolReusesReleasedTexturesBySizeAndFormat) {
  auto& pool = engine::RenderTexturePool::Shared();
  // The pool is shared, so idle textures left from earlier use are dropped first; otherwise they
  // would upset the counts below.
  pool.Trim();
  auto a = pool.Get(16, 8, TextureFormat::R8);
  ASSERT_NE(a, nullptr);
  pool.Release(a);
  // Asked for while the R8 texture of the same size is idle, giving the pool the chance to hand
  // out the wrong format.
  auto other_format = pool.Get(16, 8, TextureFormat::RGBA8);
  // The filter is not part of the match: the idle texture is reused and takes on the filter
  // requested now.
  auto same = pool.Get(16, 8, TextureFormat::R8, FilterMode::Point);
  EXPECT_NE(other_format, a);
  EXPECT_EQ(same, a);
  EXPECT_EQ(same->Filter(), FilterMode::Point);
  EXPECT_EQ(pool.InUseCount(), 2);
  pool.Release(same);
  pool.Release(other_format);

  engine::LogCapture log;
  // A second release must log an error and leave the idle count at 2, or one texture could later
  // be handed to two users.
  pool.Release(same);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(pool.IdleCount(), 2);
}

}  // namespace
