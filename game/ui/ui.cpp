/*
 * Builds the scene's interface in one pass: the event system, then the canvases, then the elements
 * under the main and overlay canvases. A missing template is logged and skipped, so the rest is
 * still built. BindUI hands over the container first, because Initialize builds nothing without
 * it.
 */
#include "game/ui/ui.h"

#include <string>

#include "engine/core/log.h"

namespace {
void MissingTemplate(const char* field) {
  engine::Log::Error(std::string("UI: '") + field +
                     "' has no template; it and what goes under it are left out");
}
}  // namespace

void UI::Initialize() {
  if (!_sceneContainer) {
    engine::Log::Error("UI: no container was given; the interface is not built");
    return;
  }
  engine::di::Container& container = *_sceneContainer;
  if (EventSystem) {
    eventSystem_ = EventSystem->Instantiate();
  } else {
    MissingTemplate("EventSystem");
  }
  if (MainCanvas) {
    mainCanvas_ = MainCanvas->Instantiate();
  } else {
    MissingTemplate("MainCanvas");
  }
  if (OverlayCanvas) {
    overlayCanvas_ = OverlayCanvas->Instantiate();
  } else {
    MissingTemplate("OverlayCanvas");
  }
  if (BlockCanvas) {
    // Made through the container, as the elements are, while the other two canvases are
    // instantiated directly.
    blockCanvas_ = container.InstantiateTemplate(*BlockCanvas);
  } else {
    MissingTemplate("BlockCanvas");
  }
  auto place = [&](const std::vector<std::shared_ptr<engine::Template>>& list, engine::GameObject* parent,
                   const char* field) {
    // Without its canvas the whole list is left out; the missing canvas has been logged by then.
    if (!parent) return;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) {
        engine::Log::Error(std::string("UI: ") + field + "[" + std::to_string(i) + "] has no template");
        continue;
      }
      elements_.emplace_back(container.InstantiateTemplate(*list[i], parent));
    }
  };
  place(uiElements, mainCanvas_.get(), "uiElements");
  place(overlayUIElements, overlayCanvas_.get(), "overlayUIElements");
}

void BindUI(engine::di::Container& container, std::shared_ptr<UI> ui) {
  // Must come before the next statement, which moves `ui` away.
  ui->Construct(container);
  container.BindInterfaces<UI, engine::di::IInitializable>().FromInstance(std::move(ui));
}
