/*
 * Simulates and draws particles kept as plain records in world space. Simulate ages, moves and
 * removes the live ones, then emits new ones through Spawn, which enforces maxParticles; Emit uses
 * the same path whether playing or not. Draw rebuilds one mesh of quads from the live records at
 * each call. The cycle clock, the fractional emission debt and the last position carry over
 * between steps, and Play resets them only when starting from a stop.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"

namespace engine {

std::string_view ParticleSystem::DefaultShader() const { return builtin_shader::kSprite; }

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  if (!playing_) {
    cycleTime_ = 0;
    emitDebt_ = 0;
    hasLastPosition_ = false;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Spawn(Vec2 at) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  p.position = at;
  if (startSpeed != 0) {
    std::uniform_real_distribution<float> angle(0.0f, 2 * kPi);
    const float a = angle(random_);
    p.velocity = Vec2(std::cos(a), std::sin(a)) * startSpeed;
  }
  p.lifetime = startLifetime;
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  const Vec2 at = transform().position().xy();
  for (int i = 0; i < count; ++i) Spawn(at);
}

void ParticleSystem::Simulate(float dt) {
  // The negated test also catches NaN, for which dt >= 0 is false; a bad dt becomes a step of no
  // time.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Runs before emission, so expired particles free room under the cap and new ones end the step
  // at age 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  const Vec2 here = transform().position().xy();
  if (!playing_) {
    // Forgotten while stopped, so movement in the meantime leaves no trail of particles on the
    // next Play.
    hasLastPosition_ = false;
    return;
  }
  if (emissionEnabled) {
    // Over time: whole particles owed so far; over distance: spread along the path moved.
    emitDebt_ += std::max(rateOverTime, 0.0f) * dt;
    // The fraction is carried over: at rate 10 and dt 0.25 the debt is 2.5, giving 2 particles now
    // and 3 in the next step.
    const int timed = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(timed);
    for (int i = 0; i < timed; ++i) Spawn(here);
    if (hasLastPosition_ && rateOverDistance > 0) {
      const float moved = Vec2::Distance(lastPosition_, here);
      // The cap also bounds the loop after a long jump. Moving 2 units at 2 particles a unit gives
      // n = 4, placed at 1/4, 1/2, 3/4 and the end of the path.
      const int n = static_cast<int>(std::min(moved * rateOverDistance, static_cast<float>(maxParticles)));
      for (int i = 1; i <= n; ++i)
        Spawn(Vec2::Lerp(lastPosition_, here, static_cast<float>(i) / static_cast<float>(n)));
    }
    const float before = cycleTime_, after = cycleTime_ + dt;
    for (const Burst& burst : bursts) {
      // The half-open window keeps neighbouring steps from both firing a burst: a step from 0.5 to
      // 0.75 leaves a burst at 0.75 to the next.
      if (burst.time >= before && burst.time < after) {
        for (int i = 0; i < burst.count; ++i) Spawn(here);
      }
    }
  }
  // Kept up to date even with emission disabled, so enabling it does not fill the path moved
  // meanwhile.
  lastPosition_ = here;
  hasLastPosition_ = true;
  cycleTime_ += dt;
  if (cycleTime_ >= duration) {
    if (looping && duration > 0) {
      // Keeps the overshoot: 5.25 in a cycle of 5 continues at 0.25.
      cycleTime_ = std::fmod(cycleTime_, duration);
    } else {
      playing_ = false;
    }
  }
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds{};
  Vec2 lo = particles_.front().position, hi = lo;
  float half = 0;
  for (const Particle& p : particles_) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    half = std::max(half, p.size * 0.5f);
  }
  Bounds b;
  const float z = transform().position().z;
  b.SetMinMax({lo.x - half, lo.y - half, z}, {hi.x + half, hi.y + half, z});
  return b;
}

void ParticleSystem::Draw(const Mat3& world_to_clip) {
  if (particles_.empty()) return;
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  positions.reserve(particles_.size() * 4);
  const float z = transform().position().z;
  for (const Particle& p : particles_) {
    const float h = p.size * 0.5f;
    const uint32_t base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {{p.position.x - h, p.position.y - h, z},
                                       {p.position.x + h, p.position.y - h, z},
                                       {p.position.x + h, p.position.y + h, z},
                                       {p.position.x - h, p.position.y + h, z}});
    uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    colors.insert(colors.end(), {p.color, p.color, p.color, p.color});
    // Two triangles per quad; the third quad has base 8 and uses 8, 9, 10 and 8, 10, 11.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (!buffer_.Upload(positions, uvs, colors, indices, "particles of " + name())) return;
  const Material* material = sharedMaterial().get();
  if (material == nullptr) {
    if (!default_material_) default_material_ = Material::FromShader(DefaultShader());
    material = default_material_.get();
  }
  if (material == nullptr) return;
  // Particles live in world space: no object transform.
  Graphics::DrawMesh(buffer_, world_to_clip, *material, -1, texture ? texture.get() : nullptr);
}

}  // namespace engine
