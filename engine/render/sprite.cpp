/*
 * Describes a rectangle of a texture in local units and traces the outline of its solid texels.
 * Outline hands the kept pixels to TraceAlphaOutline, which collects unit edges between solid and
 * empty texels, chains them into closed loops and simplifies each loop; the result is then moved
 * to the pivot, scaled to units and cached. SetOutlineSettings drops that cache when a setting
 * changes. The tracing works on plain pixel data and needs no graphics context.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// One side of a texel. `from` and `to` are grid corner numbers, y * stride + x, and the directions
// are numbered counter-clockwise so that turns can be computed by subtraction.
struct Edge {
  int from, to;
  int dir;  // 0 +x, 1 +y, 2 -x, 3 -y
  bool used = false;
};

// Distance from p to the segment a-b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  // Both ends coincide: dividing by the squared length below would be a division by zero.
  if (len2 <= 0) return (p - a).Length();
  // Clamping measures points beyond an end to that end: for the segment (0,0)-(4,0) and p = (7,4),
  // t is cut from 1.75 to 1 and the distance is 5.
  const float t = std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return (p - (a + ab * t)).Length();
}

// Marks in `keep` the points needed between `first` and `last`, both of which the caller has
// already marked. The point farthest from the chord is kept if it lies more than `tolerance` away
// and splits the range in two; otherwise everything between is dropped.
void Simplify(const std::vector<Vec2>& pts, size_t first, size_t last, float tolerance,
              std::vector<bool>& keep) {
  if (last <= first + 1) return;
  float worst = -1;
  size_t at = first;
  for (size_t i = first + 1; i < last; ++i) {
    const float d = SegmentDistance(pts[i], pts[first], pts[last]);
    if (d > worst) {
      worst = d;
      at = i;
    }
  }
  if (worst > tolerance) {
    keep[at] = true;
    Simplify(pts, first, at, tolerance, keep);
    Simplify(pts, at, last, tolerance, keep);
  }
}

// Douglas-Peucker on a closed loop, anchored at the first point and the point farthest from it.
std::vector<Vec2> SimplifyLoop(const std::vector<Vec2>& loop, float tolerance) {
  const size_t n = loop.size();
  if (n < 4) return loop;
  size_t far = 0;
  float best = -1;
  for (size_t i = 1; i < n; ++i) {
    const float d = (loop[i] - loop[0]).SqrLength();
    if (d > best) {
      best = d;
      far = i;
    }
  }
  std::vector<Vec2> pts(loop);
  // Repeating the first point at index n lets the second half run from `far` to n as an ordinary
  // open range.
  pts.push_back(loop[0]);
  std::vector<bool> keep(pts.size(), false);
  keep[0] = keep[far] = true;
  // A single texel with tolerance 1 keeps only two opposite corners, as the others lie about 0.71
  // from the diagonal; the fallback below then returns all four.
  Simplify(pts, 0, far, tolerance, keep);
  Simplify(pts, far, n, tolerance, keep);
  std::vector<Vec2> out;
  // Index n is left out, being the repeated first point.
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(pts[i]);
  // Simplifying must not wipe out a small shape: keep its corners instead.
  return out.size() >= 3 ? out : loop;
}

}  // namespace

std::vector<std::vector<Vec2>> TraceAlphaOutline(const std::vector<uint8_t>& rgba, int width, int height,
                                                 Rect rect, float tolerance, float alpha_threshold) {
  // The smallest alpha byte at or above the threshold (0.5 -> 128).
  const int solid = std::clamp(static_cast<int>(std::ceil(alpha_threshold * 255.0f)), 1, 255);
  // Fractions of the rectangle are cut off, so tracing works on whole texels. The rectangle must
  // lie inside the picture: `inside` tests against the rectangle, not against the picture.
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  std::vector<std::vector<Vec2>> result;
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return result;
  // Coordinates are relative to the rectangle. Anything outside it counts as empty, so shapes cut
  // by its border still get closed loops. The + 3 picks the alpha byte.
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const size_t i =
        (static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0 + x)) * 4 + 3;
    return rgba[i] >= solid;
  };
  // A row of w texels has w + 1 corners.
  const int stride = w + 1;
  auto vertex = [&](int x, int y) { return y * stride + x; };

  // Unit edges between inside and outside texels, the inside on the left.
  std::vector<Edge> edges;
  // Edge ids leaving each corner, -1 for a free slot. Two slots are enough: a second edge leaves a
  // corner only where two solid texels touch diagonally.
  std::vector<std::array<int, 2>> outgoing(static_cast<size_t>(stride) * static_cast<size_t>(h + 1),
                                           {-1, -1});
  auto add = [&](int fx, int fy, int tx, int ty, int dir) {
    const int id = static_cast<int>(edges.size());
    edges.push_back({vertex(fx, fy), vertex(tx, ty), dir});
    auto& slot = outgoing[static_cast<size_t>(vertex(fx, fy))];
    (slot[0] < 0 ? slot[0] : slot[1]) = id;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each side facing an empty neighbour adds one edge, running counter-clockwise around the
      // texel. A lone texel at (0,0) gives (0,0), (1,0), (1,1), (0,1) and back. Sides between two
      // solid texels add nothing, which leaves just the boundary.
      if (!inside(x, y)) continue;
      if (!inside(x, y - 1)) add(x, y, x + 1, y, 0);
      if (!inside(x + 1, y)) add(x + 1, y, x + 1, y + 1, 1);
      if (!inside(x, y + 1)) add(x + 1, y + 1, x, y + 1, 2);
      if (!inside(x - 1, y)) add(x, y + 1, x, y, 3);
    }

  // Every edge is used by one loop only, so each unused edge found here starts a new outline or
  // hole.
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<Vec2> corners;
    int current = static_cast<int>(start);
    const int first = static_cast<int>(start);
    while (true) {
      Edge& e = edges[static_cast<size_t>(current)];
      e.used = true;
      const auto& slot = outgoing[static_cast<size_t>(e.to)];
      // Where texels touch only at a corner, turn left: diagonal neighbours stay separate shapes.
      // The loop's first edge competes too, so a loop closes where it began.
      int next = -1, best_rank = 99;
      for (int candidate : slot) {
        if (candidate < 0 || (edges[static_cast<size_t>(candidate)].used && candidate != first)) continue;
        // Adding 4 keeps the remainder from going negative: from -y (3) to +x (0) gives (0 - 3 +
        // 4) % 4 = 1, a left turn.
        const int turn =
            (edges[static_cast<size_t>(candidate)].dir - e.dir + 4) % 4;  // 1 left, 0 straight, 3 right
        const int rank = turn == 1 ? 0 : turn == 0 ? 1 : 2;
        if (rank < best_rank) {
          best_rank = rank;
          next = candidate;
        }
      }
      if (next < 0) break;
      // Straight runs add no point. The corner number is split back into coordinates: with stride
      // 5, number 13 is (3, 2).
      if (edges[static_cast<size_t>(next)].dir != e.dir)
        corners.push_back({static_cast<float>(e.to % stride), static_cast<float>(e.to / stride)});
      if (next == first) break;
      current = next;
    }
    if (corners.size() >= 3) result.push_back(SimplifyLoop(corners, tolerance));
  }
  return result;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixels_per_unit) {
  const std::string what = texture ? texture->Name() : std::string("(no texture)");
  if (!texture) {
    Log::Error("Sprite has no texture");
    return nullptr;
  }
  // Written as a negated conjunction so that a NaN in the rectangle fails it as well.
  if (!(rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 && rect.xMax() <= texture->Width() &&
        rect.yMax() <= texture->Height())) {
    Log::Error("Sprite of " + what + ": its rectangle lies outside the texture");
    return nullptr;
  }
  if (!IsFinite(pivot)) {
    Log::Error("Sprite of " + what + ": pivot is not a finite point");
    return nullptr;
  }
  if (!(std::isfinite(pixels_per_unit) && pixels_per_unit > 0)) {
    Log::Error("Sprite of " + what + ": pixels per unit must be a positive number");
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixels_per_unit_ = pixels_per_unit;
  return sprite;
}

Vec2 Sprite::LocalMin() const {
  // A 200 pixel wide rectangle with pivot 0.5 at 100 pixels per unit spans -1 to 1.
  return {-pivot_.x * rect_.width / pixels_per_unit_, -pivot_.y * rect_.height / pixels_per_unit_};
}

Vec2 Sprite::LocalMax() const {
  return {(1 - pivot_.x) * rect_.width / pixels_per_unit_, (1 - pivot_.y) * rect_.height / pixels_per_unit_};
}

Bounds Sprite::bounds() const {
  Bounds b;
  b.SetMinMax(Vec3(LocalMin()), Vec3(LocalMax()));
  return b;
}

void Sprite::SetOutlineSettings(const SpriteOutlineSettings& settings) {
  if (!(settings.alphaThreshold > 0 && settings.alphaThreshold <= 1) ||
      !(settings.tolerance >= 0 && std::isfinite(settings.tolerance))) {
    Log::Error("Sprite of " + texture_->Name() +
               ": outline settings need an alpha threshold in (0, 1] and a tolerance of 0 or more");
    return;
  }
  // Equal settings keep the traced outline.
  if (settings == outline_settings_) return;
  outline_settings_ = settings;
  outline_done_ = false;
  // Outline returns a reference to this vector, so a caller still holding one sees it emptied.
  outline_.clear();
}

const std::vector<std::vector<Vec2>>& Sprite::Outline() const {
  if (outline_done_) return outline_;
  // Set before the pixels are checked, so a texture without them logs its error once and not at
  // every call.
  outline_done_ = true;
  if (!texture_->IsReadable()) {
    Log::Error("Sprite of " + texture_->Name() + " has no outline: its pixels are not kept");
    return outline_;
  }
  auto loops = TraceAlphaOutline(texture_->Pixels(), texture_->Width(), texture_->Height(), rect_,
                                 outline_settings_.tolerance, outline_settings_.alphaThreshold);
  // The pivot in pixels from the rectangle's corner, the same origin the traced points use.
  const Vec2 origin{pivot_.x * rect_.width, pivot_.y * rect_.height};
  for (auto& loop : loops) {
    for (Vec2& p : loop) p = (p - origin) / pixels_per_unit_;
  }
  outline_ = std::move(loops);
  return outline_;
}

}  // namespace engine
