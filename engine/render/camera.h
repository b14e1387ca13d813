#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;
class Renderer;

// A component on a camera's object that runs after every render of that camera while it is
// enabled (post passes such as a blur of the camera's texture).
class CameraAfterRender {
 public:
  virtual ~CameraAfterRender() = default;
  virtual void OnAfterRender(Camera& camera) = 0;
};

// A component on a camera's object asked before every render of that camera while it is
// enabled; returning false leaves that render out (after-render components included), when the
// component knows the target already holds what the render would draw. `visible` is what the
// render draws, in drawing order; the component leaves that as it is.
class CameraBeforeRender {
 public:
  virtual ~CameraBeforeRender() = default;
  virtual bool OnBeforeRender(Camera& camera, std::span<Renderer* const> visible) = 0;
};

enum class CameraClearFlags { SolidColor, Nothing };

// An orthographic 2D camera at its object's position (and rotation about z). It draws the
// renderers on its culling layers into its target texture, or into the logical screen when it
// has none. Screen points and pixel rects are in logical pixels (1080 x 2340, origin bottom-left)
// or, for a texture target, in that texture's pixels.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  std::string TypeName() const override { return "Camera"; }

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  // Half the view's height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  // Bit per layer; only renderers on these layers are drawn.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  // Cameras of one kind render from lower to higher depth.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
  // The part of the target it draws into, as fractions (0..1).
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }

  // The drawn area in target pixels (logical pixels for the screen).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World <-> screen (pixels of pixelRect's target) and viewport (0..1 over the view). A screen
  // or viewport z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // The world box the view covers.
  Bounds ViewBounds() const;
  Mat3 worldToClipMatrix() const;

  // Draws now: clear, renderers by sorting order, then the after-render components.
  void Render();
  // For the next render only: the target outside `pixels` (target pixels) already holds the
  // background colour, so the clear keeps to them. Set by a before-render component that knows.
  void LimitNextClear(Rect pixels) { nextClearLimit_ = pixels; }

  // Renders done so far (left-out ones not counted), and the draw calls the last one issued
  // (renderers and after-render components), so an owner can tell when its target is untouched.
  std::uint64_t renderCount() const { return renderCount_; }
  std::uint64_t lastRenderDrawCount() const { return lastRenderDrawCount_; }
  // The last render cleared the whole target to the background colour.
  bool lastRenderClearedAll() const { return lastRenderClearedAll_; }
  // The target pixels the last render's drawing can have changed after its clear; empty when it
  // drew nothing.
  Rect lastRenderDrawnPixels() const { return lastRenderDrawnPixels_; }

 private:
  float orthographicSize_ = 5;
  Color backgroundColor_ = Color(0.19f, 0.3f, 0.47f, 1);
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  float depth_ = 0;
  std::shared_ptr<RenderTexture> targetTexture_;
  Rect rect_{0, 0, 1, 1};
  std::uint64_t renderCount_ = 0;
  std::uint64_t lastRenderDrawCount_ = 0;
  bool lastRenderClearedAll_ = false;
  Rect lastRenderDrawnPixels_;
  std::optional<Rect> nextClearLimit_;
};

}  // namespace engine
