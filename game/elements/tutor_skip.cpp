/*
 * Polls the pointer each frame and switches only the sprite renderer, so the object stays active
 * and Update can show the picture again on release.
 */
#include "game/elements/tutor_skip.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/required_ref.h"

void TutorSkip::Start() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  RequireRef(static_cast<bool>(_spriteRenderer), *this,
             "_spriteRenderer (a SpriteRenderer on its own object)");
}

void TutorSkip::Update() {
  if (_spriteRenderer) _spriteRenderer->SetEnabled(!engine::Input::PointerHeld());
}
