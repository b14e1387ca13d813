#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/mesh_buffer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

// Textured quads emitted at the object's position and left in world space where they were born.
// Rate over time and over distance, bursts at set times of each cycle, and explicit `Emit`. The
// colour a particle is born with stays with it. Advanced once per frame by the render phase.
class ParticleSystem : public Renderer {
 public:
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 1;
  };

  std::string TypeName() const override { return "ParticleSystem"; }

  // ---- playing ----
  void Play();
  // Stops emitting; live particles run out their lifetime (or vanish with `clear`).
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  bool playOnAwake = true;
  float duration = 5;
  bool looping = true;

  // ---- emission ----
  bool emissionEnabled = true;
  float rateOverTime = 10;     // particles a second
  float rateOverDistance = 0;  // particles a world unit moved
  std::vector<Burst> bursts;
  int maxParticles = 1000;
  // Emits n particles now at the current position, playing or not.
  void Emit(int count);
  void Clear();

  // ---- look and life ----
  Color startColor = Color::White();
  float startLifetime = 1;
  float startSize = 0.2f;
  float startSpeed = 0;  // units a second, in a random direction
  std::shared_ptr<Texture> texture;

  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Steps time by dt: ages and moves particles, then emits.
  void Simulate(float dt);

  Bounds bounds() const override;
  void Draw(const Mat3& world_to_clip) override;

 protected:
  void Awake() override;
  std::string_view DefaultShader() const override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color;
  };
  void Spawn(Vec2 at);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  Vec2 lastPosition_;
  bool hasLastPosition_ = false;
  std::minstd_rand random_{12345};
  MeshBuffer buffer_;
  std::shared_ptr<Material> default_material_;
};

}  // namespace engine
