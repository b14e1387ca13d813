#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "game/elements/block_item.h"
#include "game/level/i_block_area.h"
#include "game/level/i_erasable.h"

// A set of forbidden boxes: a stroke that touches one is blocked until the finger is lifted. It
// is erasable only to see the stroke; it never counts as interacted.
class BlockArea : public engine::Component, public IErasable, public IBlockArea {
 public:
  std::string TypeName() const override { return "BlockArea"; }

  // IErasable
  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>&, engine::Camera*) override {}
  void SetDefaultMaterial() override {}
  void FinishErasable() override {}
  bool WasInteracted() const override { return false; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override { wasBlockActivated_ = false; }
  void ActivateHint() override {}

  // IBlockArea
  bool WasBlockActivated() const override { return wasBlockActivated_; }

  const std::vector<engine::Ref<BlockItem>>& blocks() const { return blocks_; }

 private:
  std::vector<engine::Ref<BlockItem>> blocks_;
  engine::ColliderList hits_;  // reused by every query
  bool wasBlockActivated_ = false;
};
