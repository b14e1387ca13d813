/*
 * Maps points between world, viewport, screen and clip space for an orthographic camera, and
 * renders what the camera sees into a texture or the display's screen. The conversions share the
 * object's position and rotation, orthographicSize_ and the aspect of pixelRect, so picking and
 * drawing agree. Render gathers the visible renderers, lets before-render components veto the
 * pass, clears, draws, then runs the after-render components. Along the way it records what was
 * cleared and drawn, which callers can read until the next completed render.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_set.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

// Searches the scene on each call and keeps no cached result. Depth plays no part: the first match
// in the order the scene returns wins.
Camera* Camera::main() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return nullptr;
  for (Camera* camera : runtime->scene().FindObjectsOfType<Camera>()) {
    if (camera->enabled() && camera->gameObject()->CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

Rect Camera::pixelRect() const {
  const float w = targetTexture_ ? static_cast<float>(targetTexture_->Width())
                                 : static_cast<float>(Display::kLogicalWidth);
  const float h = targetTexture_ ? static_cast<float>(targetTexture_->Height())
                                 : static_cast<float>(Display::kLogicalHeight);
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

// The cast drops the fraction: a rect width of 0.333 on the 1080-pixel screen is 359.64, reported
// as 359.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

namespace {

Mat3 CameraToWorld(const Camera& camera) {
  // Scale is fixed at 1, so scaling the camera's object does not zoom the view; only
  // orthographicSize_ does.
  return Mat3::TRS(camera.transform().position().xy(), camera.transform().rotation(), {1, 1});
}

// The target pixels a world box covers in `viewport`, widened to whole pixels and one more each
// side so that rounding never cuts a pixel the box touches; within the viewport.
Rect TargetPixels(const Bounds& box, const Mat3& world_to_clip, Rect viewport) {
  // All four corners are mapped because a rotated camera turns the box. In a viewport 100 pixels
  // wide starting at 0, clip x from -0.5 to 0.5 gives 25 to 75, widened to 24 to 76.
  const Vec3 mn = box.min(), mx = box.max();
  float x0 = viewport.xMax(), y0 = viewport.yMax(), x1 = viewport.x, y1 = viewport.y;
  for (Vec2 corner : {Vec2{mn.x, mn.y}, Vec2{mx.x, mn.y}, Vec2{mx.x, mx.y}, Vec2{mn.x, mx.y}}) {
    const Vec2 clip = world_to_clip.TransformPoint(corner);
    const float px = viewport.x + (clip.x + 1) * 0.5f * viewport.width;
    const float py = viewport.y + (clip.y + 1) * 0.5f * viewport.height;
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  x0 = std::max(viewport.x, std::floor(x0) - 1), y0 = std::max(viewport.y, std::floor(y0) - 1);
  x1 = std::min(viewport.xMax(), std::ceil(x1) + 1), y1 = std::min(viewport.yMax(), std::ceil(y1) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// With size 5 and aspect 0.5 the view is 5 wide and 10 high, so a point 1.25 right of the camera's
// centre has viewport x 1.25 / 5 + 0.5 = 0.75.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 local = CameraToWorld(*this).Inverse().TransformPoint(world.xy());
  const float half_w = orthographicSize_ * aspect();
  return {local.x / (2 * half_w) + 0.5f, local.y / (2 * orthographicSize_) + 0.5f,
          world.z - transform().position().z};
}

// Exact reverse of WorldToViewportPoint; a change to one formula needs the same change in the
// other.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float half_w = orthographicSize_ * aspect();
  const Vec2 local{(viewport.x - 0.5f) * 2 * half_w, (viewport.y - 0.5f) * 2 * orthographicSize_};
  const Vec2 world = CameraToWorld(*this).TransformPoint(local);
  return {world.x, world.y, transform().position().z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  // A zero-sized rect has no fraction to compute, so the view's centre stands in and the division
  // by zero is avoided.
  const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
  const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Bounds Camera::ViewBounds() const {
  Bounds b;
  // A rotated view is not axis-aligned, so the box must enclose all four corners and can be larger
  // than the view itself.
  const Vec3 corners[] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                          ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
  Vec2 lo = corners[0].xy(), hi = lo;
  for (const Vec3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  // 2D: depth never hides anything.
  b.SetMinMax({lo.x, lo.y, -1e9f}, {hi.x, hi.y, 1e9f});
  return b;
}

Mat3 Camera::worldToClipMatrix() const {
  Mat3 projection;
  // Scales half the view's width and height to 1: with size 5, a point 5 units above the centre
  // gets clip y 1. The inverse camera transform applies first.
  projection.a = 1.0f / (orthographicSize_ * aspect());
  projection.d = 1.0f / orthographicSize_;
  return projection * CameraToWorld(*this).Inverse();
}

void Camera::Render() {
  Display* display = Display::Current();
  std::shared_ptr<RenderTexture> target =
      targetTexture_ ? targetTexture_ : (display ? display->Screen() : nullptr);
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (!target || !(orthographicSize_ > 0)) return;
  Runtime* runtime = Runtime::Current();
  const std::vector<Renderer*> visible =
      runtime ? RenderSystem::VisibleRenderers(runtime->scene(), cullingMask_, ViewBounds())
              : std::vector<Renderer*>{};
  {
    // Collected first, as the after-render hooks below.
    std::vector<std::pair<Ref<Component>, CameraBeforeRender*>> checks;
    for (const auto& component : gameObject()->components()) {
      if (auto* check = dynamic_cast<CameraBeforeRender*>(component.get()))
        checks.emplace_back(component.get(), check);
    }
    // Drops any limit left from earlier, so only a check made during this render can narrow its
    // clear.
    nextClearLimit_.reset();
    bool render = true;
    for (auto& [component, check] : checks) {
      // The call stands left of the && so that each enabled check runs even after another has
      // refused.
      if (component && component->enabled()) render = check->OnBeforeRender(*this, visible) && render;
    }
    // Leaving here keeps renderCount_ and the lastRender values describing the last render that
    // was carried out.
    if (!render) return;
  }
  const std::optional<Rect> clearLimit = std::exchange(nextClearLimit_, std::nullopt);
  ++renderCount_;
  const std::uint64_t drawsBefore = Graphics::DrawCount();
  // Stays true for a limited clear too, since the limit promises that the rest already holds the
  // background colour.
  lastRenderClearedAll_ = clearFlags_ == CameraClearFlags::SolidColor && rect_.x <= 0 && rect_.y <= 0 &&
                          rect_.xMax() >= 1 && rect_.yMax() >= 1;
  Rect viewport = pixelRect();
  if (!targetTexture_) {
    // The screen's pixelRect is in logical pixels while drawing needs target pixels: at scale 0.5,
    // 1080 x 2340 becomes 540 x 1170. A texture's rect is already in its own pixels.
    const float s = display->Scale();
    viewport = {viewport.x * s, viewport.y * s, viewport.width * s, viewport.height * s};
  }
  if (clearFlags_ == CameraClearFlags::SolidColor && clearLimit) {
    // An empty limit means the whole target already holds the background, so nothing is cleared.
    // After a limited clear the full viewport is set again, or the renderers would draw into the
    // small rect.
    if (clearLimit->width > 0 && clearLimit->height > 0) {
      Graphics::SetRenderTarget(target, *clearLimit);
      Graphics::Clear(backgroundColor_);
    }
    Graphics::SetRenderTarget(target, viewport);
  } else {
    Graphics::SetRenderTarget(target, viewport);
    if (clearFlags_ == CameraClearFlags::SolidColor) Graphics::Clear(backgroundColor_);
  }
  Rect drawn;
  {
    const Mat3 world_to_clip = worldToClipMatrix();
    for (Renderer* renderer : visible) {
      const std::uint64_t before = Graphics::DrawCount();
      const std::optional<std::vector<Bounds>>& regions = renderer->drawRegions();
      // No region list means draw everything; an empty list leaves no parts, so the renderer is
      // skipped.
      if (!regions) {
        renderer->Draw(world_to_clip);
      } else {
        std::vector<Rect> pixels;
        for (const Bounds& region : *regions) pixels.push_back(TargetPixels(region, world_to_clip, viewport));
        // Once per pixel: a blended picture drawn twice over the same pixel would show darker.
        const std::vector<Rect> parts = DisjointUnion(pixels);
        if (!parts.empty()) {
          Graphics::SetScissors(parts);
          renderer->Draw(world_to_clip);
          // Lifts the scissors so the next renderer and the after-render components are not
          // clipped to these parts.
          Graphics::SetScissors({});
        }
      }
      // Counts only renderers that issued a draw call, and takes their full bounds even when
      // regions limited the drawing, so the result may be larger than the area touched.
      if (Graphics::DrawCount() != before)
        drawn = BoundingRect(drawn, TargetPixels(renderer->bounds(), world_to_clip, viewport));
    }
  }
  // An after-render component may have drawn anywhere in the target.
  const std::uint64_t drawsBeforeHooks = Graphics::DrawCount();
  // Collected first: a hook may add or remove components on this object.
  std::vector<std::pair<Ref<Component>, CameraAfterRender*>> hooks;
  for (const auto& component : gameObject()->components()) {
    if (auto* hook = dynamic_cast<CameraAfterRender*>(component.get()))
      hooks.emplace_back(component.get(), hook);
  }
  for (auto& [component, hook] : hooks) {
    // An earlier hook may have destroyed or disabled this component, so both are tested just
    // before the call.
    if (component && component->enabled()) hook->OnAfterRender(*this);
  }
  if (Graphics::DrawCount() != drawsBeforeHooks) drawn = viewport;
  lastRenderDrawnPixels_ = drawn;
  lastRenderDrawCount_ = Graphics::DrawCount() - drawsBefore;
}

}  // namespace engine
