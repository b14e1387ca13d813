#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/level/i_erasable.h"
#include "game/level/puzzle_element.h"

namespace engine {
class SpriteRenderer;
}

// A picture that reacts to erasing only during a hint and never counts toward a win. Notify finishes it.
class NotWinErasableImage : public Ombrel::PuzzleElement, public IErasable {
 public:
  std::string TypeName() const override { return "NotWinErasableImage"; }

  void Notify() override { FinishErasable(); }

  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat, engine::Camera* mainCam) override;
  void SetDefaultMaterial() override;
  void FinishErasable() override;
  bool WasInteracted() const override { return false; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override {}
  void ActivateHint() override;

  bool HintActive() const { return hintActive; }

  // Editor-set: after the level ends keep the erase look (true) or return to the sprite's own.
  bool allowEraseAfterFinish = false;
  // Template data, hidden from the level editor: the picture takes part in hints.
  bool hintable = false;

 protected:
  void Awake() override;

 private:
  void Show(const std::shared_ptr<engine::Material>& material);

  bool hintActive = false;
  std::shared_ptr<engine::Material> startMaterial;
  std::shared_ptr<engine::Material> eraseMaterial;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};
