#pragma once

#include <string>
#include <vector>

#include "engine/assets/field_record.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

// One moving background layer: a straight track from where the template puts it to endPosition,
// both in the layer's parent space.
struct ParallaxLayer : engine::FieldRecord {
  // Editor-set.
  int layerSpeed = 0;
  engine::Vec2 endPosition;
  engine::Ref<engine::GameObject> layerTransform;

  // Taken before the first frame; not part of the template.
  engine::Vec2 startPosition;

  void SaveStartPosition() { startPosition = layerTransform->transform().localPosition().xy(); }
};

// Endless scrolling scenery: moves each layer along its track by a fixed distance per frame and
// puts it back at the start when the next step would leave the track.
class ParallaxController : public engine::Component {
 public:
  std::string TypeName() const override { return "ParallaxController"; }

  // Editor-set.
  float GeneralSpeed = 0;  // distance per frame for a layer of speed 1
  std::vector<ParallaxLayer> _parallaxLayers;

  // C strictly between the planes through A and through B that are perpendicular to AB.
  static bool IsCBetweenAB(engine::Vec3 A, engine::Vec3 B, engine::Vec3 C);

 protected:
  void Start() override;
  void Update() override;
};
