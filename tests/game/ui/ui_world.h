#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/di/container.h"
#include "engine/engine_components.h"
#include "engine/ui/canvas_group.h"
#include "game/services/audio_service.h"
#include "game/services/settings_service.h"
#include "game/ui/ui_components.h"
#include "game/ui/ui_service.h"
#include "tests/game/services/ad_world.h"
#include "tests/support/wav_file.h"

namespace rubout_test {

// The interface's services as the game scene has them (the level hub, progress, hints over the
// simulated SDK, sound on a silent device that keeps the runtime's time), bound in a container
// that makes interface elements from template text or from the shipped content, which a test's
// own files come before.
class UiWorld {
 public:
  explicit UiWorld(engine::SdkConfig config = engine::SdkConfig::Defaults())
      : ad(std::move(config)),
        assets({ad.dir / "content", std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content",
                RUBOUT_DEFAULT_BUILT_CONTENT_DIR}) {
    engine::RegisterEngineComponents();
    RegisterUiComponents();
    AudioConfig audioConfig;
    const std::filesystem::path click = ad.dir / "click.wav";
    WriteToneWav(click, 10 * 22050 / 60);  // ten frames long
    audioConfig.buttonUISound = engine::AudioClip::Load(click);
    audio = std::make_unique<AudioService>(ad.hub, settings, audioConfig);
    audio->Initialize();

    container.BindInterfacesAndSelf<Infrastructure::LevelService>().FromInstance(&ad.hub);
    container.BindInterfacesAndSelf<Infrastructure::ProgressService>().FromInstance(&ad.progress);
    container.BindInterfacesAndSelf<HintService>().FromInstance(ad.hints.get());
    container.BindInterfacesAndSelf<ConnectionService>().FromInstance(ad.connection);
    container.BindInterfacesAndSelf<SettingsService>().FromInstance(&settings);
    container.BindInterfacesAndSelf<AudioService>().FromInstance(audio.get());
    container.BindInterfacesAndSelf<Ombrel::UIService>().FromInstance(&uiService);
    // The instances are initialised already; the container only hands them out.
    container.CreateInstances();
  }

  engine::Runtime& rt() { return ad.rt; }
  Infrastructure::LevelService& hub() { return ad.hub; }

  void WriteFile(const std::string& contentPath, const std::string& text) {
    const std::filesystem::path file = ad.dir / "content" / contentPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // A template read the way content is read, failing the test on any load error.
  std::shared_ptr<engine::Template> Load(const std::string& contentPath) {
    std::vector<std::string> errors;
    auto t = assets.Load<engine::Template>(engine::AssetRef::FromPath(contentPath), errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return t;
  }

  // An injected copy of the template text, under `parent`.
  engine::GameObject* Make(const std::string& json, engine::GameObject* parent = nullptr) {
    const std::string path = "ui/t" + std::to_string(made_++) + ".json";
    WriteFile(path, json);
    auto t = Load(path);
    if (!t) return nullptr;
    return container.InstantiateTemplate(*t, parent);
  }

  // The click sound's speaker; it reports playing for ten frames after a click.
  engine::AudioSource* ClickSource() {
    engine::GameObject* go = rt().scene().Find("Sounds And Music/UISounds");
    return go ? go->GetComponent<engine::AudioSource>() : nullptr;
  }

  AdWorld ad;
  engine::AudioDevice device{
      engine::AudioDeviceOptions{.silent = true, .clock = [this] { return ad.rt.realTime(); }}};
  SettingsService settings{ad.prefs};
  std::unique_ptr<AudioService> audio;
  Ombrel::UIService uiService;
  engine::AssetSystem assets;
  engine::di::Container container;

 private:
  int made_ = 0;
};

struct GroupState {
  float alpha;
  bool interactable;
  bool blocksRaycasts;
};

inline GroupState StateOf(const engine::GameObject* go) {
  const auto* g = go->GetComponent<engine::CanvasGroup>();
  return {g->alpha(), g->interactable(), g->blocksRaycasts()};
}

}  // namespace rubout_test
