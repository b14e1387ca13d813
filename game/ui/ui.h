#pragma once

#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"

// The game scene's interface, as a content asset: the event system, the canvases and every
// element, built when the container initialises it. Elements are made through the container so
// they have their services before they wake; the event system and the canvases are plain copies.
class UI : public engine::di::IInitializable {
 public:
  std::shared_ptr<engine::Template> MainCanvas;
  std::shared_ptr<engine::Template> BlockCanvas;
  std::shared_ptr<engine::Template> OverlayCanvas;
  std::shared_ptr<engine::Template> EventSystem;
  std::vector<std::shared_ptr<engine::Template>> uiElements;
  std::vector<std::shared_ptr<engine::Template>> overlayUIElements;

  void Construct(engine::di::Container& container) { _sceneContainer = &container; }
  void Initialize() override;

  // What Initialize made; empty before it ran.
  engine::GameObject* mainCanvas() const { return mainCanvas_.get(); }
  engine::GameObject* overlayCanvas() const { return overlayCanvas_.get(); }
  engine::GameObject* blockCanvas() const { return blockCanvas_.get(); }
  engine::GameObject* eventSystem() const { return eventSystem_.get(); }
  const std::vector<engine::Ref<engine::GameObject>>& elements() const { return elements_; }

 private:
  engine::di::Container* _sceneContainer = nullptr;
  engine::Ref<engine::GameObject> eventSystem_;
  engine::Ref<engine::GameObject> mainCanvas_;
  engine::Ref<engine::GameObject> overlayCanvas_;
  engine::Ref<engine::GameObject> blockCanvas_;
  std::vector<engine::Ref<engine::GameObject>> elements_;
};

// Binds the asset as the container's initialisation hook over `container`. Bind it after every
// service, so the elements subscribe to the hubs after the services do.
void BindUI(engine::di::Container& container, std::shared_ptr<UI> ui);
