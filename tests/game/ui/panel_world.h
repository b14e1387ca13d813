#pragma once

#include <string>

#include "engine/sdk/sdk_config.h"
#include "game/services/vorlin_placements.h"
#include "game/services/vorlin_service.h"
#include "game/ui/debug_service.h"
#include "tests/game/ui/ui_world.h"

namespace rubout_test {

// The interface's world with what the panels add: the debug relay, the advertising wrapper and
// a hub with the build's debug flag, bound in a container over the interface's one.
class PanelWorld : public UiWorld {
 public:
  explicit PanelWorld(bool isDebug = false, engine::SdkConfig config = Quiet())
      : UiWorld(std::move(config)), panelUi(isDebug) {
    panels.BindInterfacesAndSelf<Ombrel::UIService>().FromInstance(&panelUi);
    panels.BindInterfacesAndSelf<Ombrel::DebugService>().FromInstance(&debug);
    panels.BindInterfacesAndSelf<Ombrel::VorlinService>().FromInstance(ad.vorlin);
    panels.CreateInstances();
  }

  // An injected copy of the template text, made through the panels' container.
  engine::GameObject* Make(const std::string& json, engine::GameObject* parent = nullptr) {
    const std::string path = "panels/t" + std::to_string(made_++) + ".json";
    WriteFile(path, json);
    auto t = Load(path);
    if (!t) return nullptr;
    return panels.InstantiateTemplate(*t, parent);
  }

  // No interstitial ever, so a next-level request goes straight through.
  static engine::SdkConfig Quiet() {
    engine::SdkConfig config = engine::SdkConfig::Defaults();
    config.placements[VorlinInterstitial::AFTER_LEVEL] = Placement(kNever, 0);
    config.placements[VorlinInterstitial::RESTART_LEVEL] = Placement(kNever, 0);
    return config;
  }

  Ombrel::UIService panelUi;
  Ombrel::DebugService debug;
  engine::di::Container panels{&container};

 private:
  int made_ = 0;
};

// A canvas with an event system around `children` (template text of objects).
inline std::string CanvasWith(const std::string& children) {
  return R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "EventSystem"}], "children": [)" +
         children + "]}";
}

// A rectangle placed by its lower-left corner in screen pixels.
inline std::string Box(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [)" +
         std::to_string(w) + ", " + std::to_string(h) + R"(], "anchoredPosition": [)" + std::to_string(x) +
         ", " + std::to_string(y) + "]}";
}

// A rectangle filling its parent's.
inline const char* const kFill =
    R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

}  // namespace rubout_test
