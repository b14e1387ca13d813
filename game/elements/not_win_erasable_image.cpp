/*
 * Switches a sprite between its own material and a private erase copy, depending on the hint state
 * and the touch phase. SetEraseMaterial has to run first, since it captures both materials that
 * Show later swaps. ActivateHint opens the period in which Erase reacts to touches; FinishErasable
 * closes it and settles the final look.
 */
#include "game/elements/not_win_erasable_image.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/picture_material.h"
#include "game/elements/required_ref.h"
#include "game/elements/sprite_tools.h"

void NotWinErasableImage::Awake() {
  RequireOwn(GetComponent<engine::SpriteRenderer>() != nullptr, *this, "a sprite renderer");
}

void NotWinErasableImage::Init() { _spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void NotWinErasableImage::SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat,
                                           engine::Camera* mainCam) {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!_spriteRenderer) return;
  // Read before Show replaces it; afterwards the renderer would hand back the erase copy.
  startMaterial = _spriteRenderer->sharedMaterial();
  eraseMaterial = MakePictureEraseMaterial(*_spriteRenderer, eraseMat, mainCam);
  Show(eraseMaterial);
}

void NotWinErasableImage::SetDefaultMaterial() { Show(startMaterial); }

void NotWinErasableImage::Show(const std::shared_ptr<engine::Material>& material) {
  if (_spriteRenderer) _spriteRenderer->SetSharedMaterial(material);
}

void NotWinErasableImage::Erase(IErasingLine&, TouchPhase touchPhase, bool) {
  // Outside a hint the picture keeps the erase look that SetEraseMaterial gave
  // it.
  if (!hintActive || !hintable) return;
  bool erasing = touchPhase == TouchPhase::Began || touchPhase == TouchPhase::Moved;
  Show(erasing ? eraseMaterial : startMaterial);
}

void NotWinErasableImage::ActivateHint() {
  if (hintable && gameObject()->activeInHierarchy()) {
    // The routine holds its own Ref and tests it every frame, so a renderer destroyed mid-blink is
    // skipped.
    engine::Ref<engine::SpriteRenderer> renderer = _spriteRenderer;
    StartCoroutine(SpriteTools::HintAnimationAlphaRoutine([renderer](engine::Color color) {
      if (renderer) renderer->SetColor(color);
    }));
  }
  hintActive = true;
}

void NotWinErasableImage::FinishErasable() {
  hintActive = false;
  if (hintable) {
    // The blink never ends by itself and can stop at any alpha, so it is stopped before white
    // restores full opacity.
    StopAllCoroutines();
    if (_spriteRenderer) _spriteRenderer->SetColor(engine::Color::White());
  }
  Show(allowEraseAfterFinish ? eraseMaterial : startMaterial);
}
