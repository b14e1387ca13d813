#include "game/elements/parallax_controller.h"

#include <cmath>

namespace {

// Too short to have a direction: the zero vector, so a point on A or B is never between them.
engine::Vec3 Normalized(engine::Vec3 v) {
  const float length = v.Length();
  return length > 1e-5f ? v / length : engine::Vec3{};
}

float Dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

bool ParallaxController::IsCBetweenAB(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C) {
  if (!(Dot(Normalized(B - A), Normalized(C - B)) < 0)) return false;
  return Dot(Normalized(A - B), Normalized(C - A)) < 0;
}

void ParallaxController::Start() {
  for (auto& layer : _parallaxLayers)
    if (layer.layerTransform) layer.SaveStartPosition();
}

void ParallaxController::Update() {
  // A fixed step per frame: the game runs at a set frame rate and the scenery need not follow time.
  for (auto& layer : _parallaxLayers) {
    if (!layer.layerTransform) continue;
    engine::Transform& t = layer.layerTransform->transform();
    const engine::Vec2 direction = (layer.endPosition - layer.startPosition).Normalized();
    const float step = GeneralSpeed * static_cast<float>(layer.layerSpeed);
    const engine::Vec3 current = t.localPosition();
    const engine::Vec3 candidate{current.x + direction.x * step, current.y + direction.y * step, current.z};
    if (IsCBetweenAB({layer.startPosition, 0}, {layer.endPosition, 0}, candidate)) {
      t.SetLocalPosition(candidate);
    } else {
      t.SetLocalPosition({layer.startPosition.x, layer.startPosition.y, 0});
    }
  }
}
