/*
 * Binds the names used in templates to C++ types and members, so that components can be created
 * and filled from data. Each Register call ties a type name to a class, and the Field calls
 * chained to it tie a field name to a member pointer, some with a check on the value.
 * ErasingRender also has its Construct method registered with the injection container.
 */
#include "game/geometry/geometry_components.h"

#include <string>

#include "engine/assets/component_registry.h"
#include "engine/di/injection.h"
#include "engine/physics/collider2d.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/blur_controller.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/fluid_component.h"
#include "game/geometry/fluid_renderer.h"
#include "game/geometry/mass_multiplier.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/geometry/sliced_object.h"
#include "game/level/level_service.h"

namespace {

// Returns an empty string when the name is accepted and the message to report when it is not. The
// match is exact, so a difference in case is refused.
std::string IsBuiltinShader(const std::string& name) {
  for (const engine::ShaderSource& source : engine::BuiltinShaderSources()) {
    if (source.name == name) return "";
  }
  return "no built-in shader is named '" + name + "'";
}

}  // namespace

// The strings are what data refers to: a member can be renamed in C++ freely, but changing its
// string breaks the data that uses the old one. Fields bound here have to be accessible from a
// free function, which is why they are public in their classes.
void RegisterGeometryComponents() {
  using engine::ComponentRegistry;

  ComponentRegistry::Register<ErasingRender>("ErasingRender")
      .Field("erasingCam", &ErasingRender::erasingCam)
      .Field("spritesDefaultMat", &ErasingRender::spritesDefaultMat)
      .Field("copyMat", &ErasingRender::copyMat)
      .Field("clearMat", &ErasingRender::clearMat)
      .Field("targetErasableImageMat", &ErasingRender::targetErasableImageMat);
  // The level service is no template field: it stays a private pointer, null until the container
  // calls Construct.
  engine::di::RegisterConstruct<ErasingRender>(&ErasingRender::Construct);

  ComponentRegistry::Register<ErasingDrawingController>("ErasingDrawingController")
      .Field("_pointerTransform", &ErasingDrawingController::_pointerTransform)
      .Field("_pointerSprite", &ErasingDrawingController::_pointerSprite)
      .Field("_meshFilter", &ErasingDrawingController::_meshFilter)
      .Field("_particlesTransform", &ErasingDrawingController::_particlesTransform)
      .Field("_particleSystem", &ErasingDrawingController::_particleSystem)
      .Field("_meshRenderer", &ErasingDrawingController::_meshRenderer);

  // A plain group of values rather than a component, hence RegisterRecord. The spelling of
  // "OverridenGravity" is part of the key.
  ComponentRegistry::RegisterRecord<CustomRigidbodyData>("CustomRigidbodyData")
      .Field("notSimulate", &CustomRigidbodyData::notSimulate)
      .Field("collisionDetectionMode", &CustomRigidbodyData::collisionDetectionMode)
      .Field("linearDrag", &CustomRigidbodyData::linearDrag)
      .Field("angularDrag", &CustomRigidbodyData::angularDrag)
      .Field("massMultiplier", &CustomRigidbodyData::massMultiplier)
      .Field("OverridenGravity", &CustomRigidbodyData::OverridenGravity);

  using PolygonCut::PhysicalErasableMesh;
  // The threshold is bounded to the range 0 to 1: 0.5 fits, 1.5 does not.
  ComponentRegistry::Register<PhysicalErasableMesh>("PhysicalErasableMesh")
      .Field("retainer", &PhysicalErasableMesh::retainer)
      .Field("areaThresholdToReset", &PhysicalErasableMesh::areaThresholdToReset, engine::Between(0.0f, 1.0f))
      .Field("dontResetAfterDeform", &PhysicalErasableMesh::dontResetAfterDeform)
      .Field("notifyIfWasTouched", &PhysicalErasableMesh::notifyIfWasTouched)
      .Field("notifyIfWasInteracted", &PhysicalErasableMesh::notifyIfWasInteracted)
      .Field("notifyIfWasSliced", &PhysicalErasableMesh::notifyIfWasSliced)
      .Field("notifyIfFullyErased", &PhysicalErasableMesh::notifyIfFullyErased)
      .Field("_customRigidbodyData", &PhysicalErasableMesh::_customRigidbodyData);

  // Zero iterations is a valid setting, -1 is not. The shader is given by name and checked against
  // the built-in list.
  ComponentRegistry::Register<BlurController>("BlurController")
      .Field("iterations", &BlurController::iterations, engine::AtLeast(0))
      .Field("blurSpread", &BlurController::blurSpread, engine::AtLeast(0.0f))
      .Field("blurShader", &BlurController::blurShader, engine::Validator<std::string>(IsBuiltinShader));
  // No checks are attached here, because FluidRenderer::Awake tests these references itself and
  // logs the ones not set.
  ComponentRegistry::Register<FluidRenderer>("FluidRenderer")
      .Field("fluidCam", &FluidRenderer::fluidCam)
      .Field("_blurController", &FluidRenderer::_blurController)
      .Field("fluidMat", &FluidRenderer::fluidMat);
  // Only the colours vary per body; the cutoff and pixels per unit are compile-time constants.
  ComponentRegistry::Register<FluidComponent>("FluidComponent")
      .Field("MainColor", &FluidComponent::MainColor)
      .Field("SideColor", &FluidComponent::SideColor);

  // Made by the code that cuts; listed so that levels and messages can name them.
  ComponentRegistry::Register<CompositeMeshComponent>("CompositeMeshComponent");
  ComponentRegistry::Register<SlicedObject>("SlicedObject");
  // Registered without its namespace, matching TypeName(). It has no fields because its body and
  // factor arrive through SetMass.
  ComponentRegistry::Register<PolygonCut::MassMultiplier>("MassMultiplier");
}
