#include "game/elements/erasable_rope.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/sprite_tools.h"
#include "game/geometry/i_erasing_line.h"

void ErasableRope::Awake() {
  if (linkNumThresholdToReset < 0 || linkNumThresholdToReset > kMaxLinkThreshold) {
    engine::Log::Error("ErasableRope on '" + gameObject()->Path() + "': field 'linkNumThresholdToReset' is " +
                       std::to_string(linkNumThresholdToReset) + ", outside 0.." +
                       std::to_string(kMaxLinkThreshold) + "; clamped");
    linkNumThresholdToReset = std::clamp(linkNumThresholdToReset, 0, kMaxLinkThreshold);
  }
}

void ErasableRope::Init() {
  _hingeJoints.clear();
  _hingeRigidbodies.clear();
  _ropeSpriteRenderers.clear();
  for (auto* joint : gameObject()->GetComponentsInChildren<engine::HingeJoint2D>(false))
    _hingeJoints.emplace_back(joint);
  for (auto* link : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false))
    _ropeSpriteRenderers.emplace_back(link);

  // An afterFingerUp rope hangs still, outside physics, until it is won.
  const bool simulate = ropeSimulationType == RopeSimulationType::always;
  for (const auto& joint : _hingeJoints) {
    auto* body = joint->gameObject()->GetComponent<engine::Rigidbody2D>();
    _hingeRigidbodies.emplace_back(body);
    if (body) body->SetSimulated(simulate);
  }
  remainEnabledLinks_ = static_cast<int>(_ropeSpriteRenderers.size());
  _result = GetComponent<Result>();
}

void ErasableRope::Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool /*isAttemptBlocked*/) {
  if (touchPhase == TouchPhase::Ended || touchPhase == TouchPhase::Canceled || isCompleted_) return;
  const engine::Collider2D* stroke = erasingLine.StrokeCollider();
  if (!stroke) return;
  const engine::Bounds bounds = erasingLine.PointerBounds();
  for (const auto& link : _ropeSpriteRenderers) {
    if (!link) continue;
    const engine::Vec3 p = link->transform().position();
    // The box test is cheap; the exact shape test runs only for links inside it.
    if (!bounds.Contains(p) || !stroke->OverlapPoint(p.xy())) continue;
    wasInteracted_ = true;
    if (link->enabled()) --remainEnabledLinks_;
    // Only hidden: the link's body and joint stay until the rope is won.
    link->SetEnabled(false);
  }
}

void ErasableRope::CheckWin(TouchPhase touchPhase, bool attemptBlocked) {
  if (isCompleted_) return;
  if (ropeSimulationType == RopeSimulationType::afterFingerUp) {
    if (touchPhase != TouchPhase::Ended) return;
    if (attemptBlocked || remainEnabledLinks_ < linkNumThresholdToReset) {
      ResetRope();
      return;
    }
    if (wasInteracted_) OnWin();
    return;
  }
  // An always rope is won by its first cut, blocked or not; the level result waits for the block.
  if (wasInteracted_) OnWin();
}

void ErasableRope::ActivateWinResult() {
  if (_result) _result->ActivateResult();
}

void ErasableRope::ResetRope() {
  for (const auto& link : _ropeSpriteRenderers)
    if (link) link->SetEnabled(true);
  wasInteracted_ = false;
  remainEnabledLinks_ = PresentLinkCount();
}

int ErasableRope::PresentLinkCount() const {
  return static_cast<int>(std::count_if(_ropeSpriteRenderers.begin(), _ropeSpriteRenderers.end(),
                                        [](const auto& link) { return static_cast<bool>(link); }));
}

void ErasableRope::OnWin() {
  if (!winAvailable_) return;
  // Switching the cut links' objects off takes their bodies and joints out of the world.
  for (const auto& link : _ropeSpriteRenderers)
    if (link) link->gameObject()->SetActive(link->enabled());
  isCompleted_ = true;
  for (const auto& body : _hingeRigidbodies)
    if (body) body->SetSimulated(true);

  for (const auto& element : notifyIfWasInteracted)
    if (element) element->Notify();
  const bool fullyErased = std::none_of(_ropeSpriteRenderers.begin(), _ropeSpriteRenderers.end(),
                                        [](const auto& link) { return link && link->enabled(); });
  if (fullyErased)
    for (const auto& element : notifyIfFullyErased)
      if (element) element->Notify();

  if (IsHintState_) {
    StopCoroutine(hintAnimRoutine);
    SetHintColor(engine::Color::White());
    isWonWithHint_ = true;
    if (wonWithHint_.HasSubscribers()) wonWithHint_.Raise();
  }
}

void ErasableRope::SetHintColor(engine::Color color) {
  for (const auto& link : hintHinges)
    if (link) link->SetColor(color);
}

void ErasableRope::ActivateHint() {
  IsHintState_ = true;
  hintAnimRoutine =
      StartCoroutine(SpriteTools::HintAnimationAlphaRoutine([this](engine::Color c) { SetHintColor(c); }));
  // From now on only the hint links can be cut, restored and judged; the link count is taken anew at
  // the next restore.
  _ropeSpriteRenderers = hintHinges;
}
