/*
 * Renders the text to a bitmap, places it in the rectangle by its alignment and adds it to the
 * draw list as a tinted quad. The setters only mark the text dirty; Refresh(), reached from
 * bitmap(), drawnRect() and through that from Draw(), renders again when it is dirty or the
 * rectangle's whole-pixel width has changed. The texture is made from the bitmap in Draw(), while
 * the one-line width is measured and cached separately.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/gl_context.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

HorizontalAlign Horizontal(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return HorizontalAlign::Right;
    default: return HorizontalAlign::Left;
  }
}

// 0 bottom, 0.5 middle, 1 top.
float Vertical(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 1;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    default: return 0;
  }
}

float HorizontalFraction(HorizontalAlign h) {
  return h == HorizontalAlign::Left ? 0.0f : h == HorizontalAlign::Center ? 0.5f : 1.0f;
}

}  // namespace

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  dirty_ = true;
  // -1 means not measured; the next preferredWidth() call measures again.
  preferredWidth_ = -1;
}

void Text::SetFontPath(std::filesystem::path path) {
  if (path == fontPath_) return;
  fontPath_ = std::move(path);
  // Only a new path lifts an earlier font failure; a new text or size leaves it standing.
  fontFailed_ = false;
  dirty_ = true;
  preferredWidth_ = -1;
}

void Text::SetFontSize(int pixels) {
  if (pixels == fontSize_ || pixels < 1) return;
  fontSize_ = pixels;
  dirty_ = true;
  preferredWidth_ = -1;
}

void Text::SetAlignment(TextAnchor value) {
  if (value == alignment_) return;
  alignment_ = value;
  // The bitmap is rendered with the alignment and so must be redone, but the width on one line
  // does not depend on it.
  dirty_ = true;
}

void Text::Refresh() {
  RectTransform* rt = rectTransform();
  // Rounded down to whole pixels, so a change from 120.2 to 120.9 does not render again. A missing
  // rectangle counts as width 0.
  int width = rt ? static_cast<int>(std::floor(std::max(0.0f, rt->rect().width))) : 0;
  if (!dirty_ && width == renderedWidth_) return;
  dirty_ = false;
  renderedWidth_ = width;
  texture_.reset();
  // Cleared along with the texture, so that the old generation does not keep Draw() from uploading
  // the new bitmap.
  textureGeneration_ = 0;
  bitmap_ = {};
  if (text_.empty() || fontFailed_) return;
  auto font = Font::Load(fontPath_, fontSize_);
  if (!font) {
    // From here on preferredWidth() also returns 0 without trying the font.
    fontFailed_ = true;  // logged once, not every frame
    return;
  }
  bitmap_ = font->Render(text_, width, Horizontal(alignment_));
}

const TextBitmap& Text::bitmap() {
  Refresh();
  return bitmap_;
}

Rect Text::drawnRect() {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Refresh();
  if (bitmap_.empty()) return {};
  Rect r = rt->rect();
  float w = static_cast<float>(bitmap_.width);
  float h = static_cast<float>(bitmap_.height);
  // Whole pixels keep the glyphs sharp on an unscaled canvas.
  float x = std::round(r.xMin() + (r.width - w) * HorizontalFraction(Horizontal(alignment_)));
  // Vertical() is the share of the spare height left below the text: 40 high in a rectangle of
  // 100, middle alignment puts it 30 above yMin. With text taller than the rectangle the spare
  // height is negative, and the overrun is split by the same shares.
  float y = std::round(r.yMin() + (r.height - h) * Vertical(alignment_));
  return {x, y, w, h};
}

int Text::preferredWidth() const {
  if (text_.empty() || fontFailed_) return 0;
  if (preferredWidth_ >= 0) return preferredWidth_;
  auto font = Font::Load(fontPath_, fontSize_);
  if (!font) return 0;
  preferredWidth_ = font->LineWidth(text_);
  return preferredWidth_;
}

void Text::Draw(UiDrawList& list, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // This call also refreshes bitmap_, so it has to come before the check for an empty one.
  const Rect drawn = drawnRect();
  if (bitmap_.empty()) return;
  const float x = drawn.x, y = drawn.y, w = drawn.width, h = drawn.height;
  Mat3 m = transform().localToWorldMatrix();
  UiQuad q;
  q.corners = {m.TransformPoint({x, y}), m.TransformPoint({x, y + h}), m.TransformPoint({x + w, y + h}),
               m.TransformPoint({x + w, y})};
  q.color = color();
  q.color.a *= alpha;
  // The texture is made when a GL context is there to hold it, and again for a new context.
  // A texture that could not be made is not tried again until the text changes.
  if (GlContext::Alive()) {
    if (textureGeneration_ != GlContext::Generation()) {
      texture_ =
          Texture::FromPixels(bitmap_.width, bitmap_.height, bitmap_.rgba, "text", FilterMode::Bilinear);
      textureGeneration_ = GlContext::Generation();
    }
    if (!texture_) return;
  }
  q.texture = texture_;
  list.quads.push_back(std::move(q));
}

}  // namespace engine
