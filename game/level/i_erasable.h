#pragma once

#include <memory>

#include "game/level/touch_phase.h"

namespace engine {
class Material;
class Camera;
}  // namespace engine

class IErasingLine;

// What the eraser acts on. Erase calls keep coming after FinishErasable while a won level is still
// on screen, so implementers must accept them.
class IErasable {
 public:
  virtual ~IErasable() = default;

  virtual void Init() = 0;
  virtual void SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat,
                                engine::Camera* mainCam) = 0;
  virtual void SetDefaultMaterial() = 0;
  virtual void FinishErasable() = 0;
  virtual bool WasInteracted() const = 0;
  // isAttemptBlocked is the level's block state just before this element's call.
  virtual void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) = 0;
  virtual void ResetAttempt() = 0;
  virtual void ActivateHint() = 0;
};
