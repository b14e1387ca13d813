// Full-screen passes of the erase mask and the water blur at the logical size.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/render/builtin_shaders.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture_pool.h"

namespace {

// Creates the headless display on first use and keeps it for the whole process. The pointer is
// null if creation failed, which is why each benchmark tests it before creating textures or
// materials.
std::unique_ptr<engine::Display>& Display() {
  static std::unique_ptr<engine::Display> display = [] {
    // The last argument 0 leaves an SDL_VIDEODRIVER already set in the environment in force.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions options;
    options.headless = true;
    return engine::Display::Create(options);
  }();
  return display;
}

void MaskAccumulation(benchmark::State& state) {
  if (!Display()) return state.SkipWithError("no display");
  auto camera = engine::RenderTexture::Create(1080, 2340, engine::TextureFormat::R8);
  auto result =
      engine::RenderTexture::Create(1080, 2340, engine::TextureFormat::R8, engine::FilterMode::Point);
  auto copy = engine::Material::FromShader(engine::builtin_shader::kMaskAccumulate);
  copy->SetTexture("_MainTex", camera);
  copy->SetTexture("_ResultTex", result);
  for (auto _ : state) {
    engine::Graphics::Blit(camera, result, copy.get());
    // GL calls may only queue work, so waiting here puts the GPU's share of the pass inside the
    // measured iteration.
    glFinish();
  }
}
BENCHMARK(MaskAccumulation)->Unit(benchmark::kMillisecond);

// What a finger-up costs the mask: both textures wiped through the clear material.
void MaskClear(benchmark::State& state) {
  if (!Display()) return state.SkipWithError("no display");
  auto camera = engine::RenderTexture::Create(1080, 2340, engine::TextureFormat::R8);
  auto result =
      engine::RenderTexture::Create(1080, 2340, engine::TextureFormat::R8, engine::FilterMode::Point);
  auto clear = engine::Material::FromShader(engine::builtin_shader::kMaskClear);
  for (auto _ : state) {
    engine::Graphics::Blit(result, result, clear.get());
    engine::Graphics::Blit(camera, camera, clear.get());
    glFinish();
  }
}
BENCHMARK(MaskClear)->Unit(benchmark::kMillisecond);

// Blurs at a quarter of each side, 270 by 585 for the 1080 by 2340 source: one four-tap pass
// shrinks the picture, three more widen the blur, and a last blit scales it back into the source.
// Each iteration therefore starts from the previous one's output.
void WaterBlur(benchmark::State& state) {
  if (!Display()) return state.SkipWithError("no display");
  auto fluid = engine::RenderTexture::Create(1080, 2340);
  auto blur = engine::Material::FromShader(engine::builtin_shader::kBlur);
  auto& pool = engine::RenderTexturePool::Shared();
  for (auto _ : state) {
    const int w = fluid->Width() / 4, h = fluid->Height() / 4;
    auto current = pool.Get(w, h);
    engine::Graphics::BlitMultiTap(fluid, current, *blur, {engine::Vec2{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    for (int i = 0; i < 3; ++i) {
      // The tap offsets grow with each pass: 0.5, 1.1, then 1.7.
      const float o = 0.5f + static_cast<float>(i) * 0.6f;
      // The next target is taken before the current one is released, so the pool cannot hand back
      // the texture being read. At most two pooled textures are held at once.
      auto next = pool.Get(w, h);
      engine::Graphics::BlitMultiTap(current, next, *blur, {engine::Vec2{-o, -o}, {-o, o}, {o, o}, {o, -o}});
      pool.Release(current);
      current = next;
    }
    engine::Graphics::Blit(current, fluid);
    // Returns the last target; without this each iteration would keep one more pooled texture.
    pool.Release(current);
    glFinish();
  }
}
BENCHMARK(WaterBlur)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
