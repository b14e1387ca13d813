/*
 * Sets up one water body: Init puts its parts on the water camera's layer, gives its own
 * SpriteRenderer a tinted copy of the water material, and builds a blank sprite the size of the
 * water picture. The sprite supplies only the area to draw on, while the colour comes from the
 * material reading the picture. Each missing input is logged, and the steps done before it stay in
 * effect.
 */
#include "game/geometry/fluid_component.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace {

void CollectHierarchy(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
  out.push_back(go);
  for (const auto& child : go->children()) CollectHierarchy(child.get(), out);
}

}  // namespace

void FluidComponent::Init(engine::Camera* mainCam, const std::shared_ptr<engine::Material>& fluidMat,
                          const std::shared_ptr<engine::RenderTexture>& renderTexture) {
  const std::string where = "FluidComponent on '" + gameObject()->Path() + "'";
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();

  // Inactive parts too: results may switch them on later, and they must flow with the rest.
  const int waterLayer = engine::Layers::NameToLayer("Water");
  if (waterLayer < 0) {
    engine::Log::Error(where + ": no layer is named \"Water\"; its parts stay on their layers");
  } else {
    std::vector<engine::GameObject*> hierarchy;
    CollectHierarchy(gameObject(), hierarchy);
    for (engine::GameObject* go : hierarchy) go->SetLayer(waterLayer);
  }
  // The loop above moved the body's own object as well. It goes back to Default so that the water
  // camera does not draw the body's sprite into the very picture that sprite reads.
  gameObject()->SetLayer(engine::Layers::NameToLayer("Default"));

  if (!_spriteRenderer) {
    engine::Log::Error(where + ": needs a SpriteRenderer on its own object to show the water");
    return;
  }
  _spriteRenderer->SetColor(MainColor);
  if (!fluidMat || !renderTexture) {
    engine::Log::Error(where + ": " + (fluidMat ? "no water picture" : "no water material") +
                       "; the water is not shown");
    return;
  }

  // A copy per body, since the colours differ between bodies. FluidRenderer recognises its bodies
  // by comparing "_RenderTex" with its own texture, so this must stay the same texture object.
  auto material = std::make_shared<engine::Material>(*fluidMat);
  material->SetTexture("_RenderTex", renderTexture);
  material->SetColor("_Color", MainColor);
  material->SetColor("_StrokeColor", SideColor);
  material->SetFloat("_Cutoff", size);
  _spriteRenderer->SetSharedMaterial(std::move(material));

  const int width = renderTexture->Width();
  const int height = renderTexture->Height();
  // The sprite's pivot sits where the body is on the screen, so the sprite covers the screen and
  // its picture lines up with the water picture texel for texel.
  engine::Vec2 pivot{0.5f, 0.5f};
  // With a picture 1080 by 2340 and the body at viewport (0.25, 0.5), the pivot lies 270 pixels
  // from the left and 1170 from the bottom. It is worked out once, here.
  if (mainCam) {
    pivot = mainCam->WorldToViewportPoint(transform().position()).xy();
  } else {
    engine::Log::Error(where + ": no main camera; the water sprite is centred on the body");
  }
  std::shared_ptr<engine::Texture> blank = engine::Texture::CreateBlank(width, height);
  std::shared_ptr<engine::Sprite> sprite =
      blank ? engine::Sprite::Create(
                  blank, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot,
                  static_cast<float>(PixelsPerUnit))
            : nullptr;
  if (!sprite) {
    engine::Log::Error(where + ": the water sprite could not be made");
    return;
  }
  _spriteRenderer->SetSprite(std::move(sprite));
}
