/*
 * Connects clip and controller files, and the two components that use them, to the engine's asset
 * and component registries. Each loader reads the whole file, hands the text to a parser, and
 * supplies callbacks that load the referenced sprites or clips through the same asset system.
 * Failures are reported on the AssetSource and come back as null.
 */
#include "engine/anim/anim_types.h"

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/read_file.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// On failure the reason is recorded and text is left alone, so a loader just returns null.
bool ReadAll(const AssetSource& source, std::string& text) {
  std::string reason;
  std::optional<std::string> read = ReadRegularFile(source.file, kContentFileLimit, reason);
  if (!read) {
    source.Error(reason);
    return false;
  }
  text = std::move(*read);
  return true;
}

// Loads what a reference inside a clip or controller names; its errors join the file's.
template <class T>
std::shared_ptr<T> LoadReferenced(const AssetSource& source, const std::string& reference) {
  // Without an asset system the result is null and nothing is reported here.
  if (!source.assets) return nullptr;
  AssetRef ref;
  std::string error;
  if (!source.assets->ResolveRef(reference, ref, error)) {
    source.Error(error);
    return nullptr;
  }
  std::vector<std::string> errors;
  auto asset = source.assets->Load<T>(ref, errors);
  for (const auto& e : errors) source.errors->push_back(e);
  return asset;
}

}  // namespace

void RegisterAnimationTypes() {
  // The return type is spelled out because the body returns both nullptr and a shared_ptr, which
  // would not deduce to one type. The resolver holds source by reference, so it must not outlive
  // the loader call.
  AssetTypes::Register<AnimationClip>(
      "AnimationClip", [](const AssetSource& source) -> std::shared_ptr<AnimationClip> {
        std::string text;
        if (!ReadAll(source, text)) return nullptr;
        std::string error;
        auto clip = ParseClipText(
            text, source.display, [&](const std::string& ref) { return LoadReferenced<Sprite>(source, ref); },
            error);
        if (!clip) source.Error(error);
        return clip;
      });
  AssetTypes::Register<AnimatorController>(
      "AnimatorController", [](const AssetSource& source) -> std::shared_ptr<AnimatorController> {
        std::string text;
        if (!ReadAll(source, text)) return nullptr;
        std::string error;
        auto ctl = ParseControllerText(
            text, source.display,
            [&](const std::string& ref) { return LoadReferenced<AnimationClip>(source, ref); },
            [&](const std::string& ref) { return LoadReferenced<Sprite>(source, ref); }, error);
        if (!ctl) source.Error(error);
        return ctl;
      });

  ComponentRegistry::Register<Animation>("Animation")
      .Field("clip", &Animation::clip_)
      .Field("clips", &Animation::clips_)
      .Field("playAutomatically", &Animation::playAutomatically_);
  ComponentRegistry::Register<Animator>("Animator").Field("controller", &Animator::controller_);
}

}  // namespace engine
