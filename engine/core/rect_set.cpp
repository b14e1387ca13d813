/*
 * Turns overlapping rectangles into disjoint ones, and finds bounding rectangles. DisjointUnion
 * cuts the plane into horizontal bands at each top and bottom edge, merges the column spans inside
 * each band, and lengthens the rectangles of the band below when the spans are the same.
 */
#include "engine/core/rect_set.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

bool NonEmpty(const Rect& r) { return r.width > 0 && r.height > 0; }

}  // namespace

std::vector<Rect> DisjointUnion(std::span<const Rect> rects) {
  std::vector<Rect> in;
  for (const Rect& r : rects)
    if (NonEmpty(r)) in.push_back(r);
  std::vector<Rect> out;
  if (in.empty()) return out;
  std::vector<float> ys;
  for (const Rect& r : in) ys.insert(ys.end(), {r.y, r.yMax()});
  std::sort(ys.begin(), ys.end());
  // A repeated edge would otherwise make a band of zero height.
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // The column spans of the band below, and where in `out` their rectangles are.
  std::vector<std::pair<float, float>> below;
  std::vector<size_t> belowAt;
  // For {0, 0, 2, 2} and {1, 1, 2, 2} the cuts are 0, 1, 2, 3 and the bands get the columns 0-2,
  // 0-3 and 1-3, so three rectangles come out.
  for (size_t band = 0; band + 1 < ys.size(); ++band) {
    const float y0 = ys[band], y1 = ys[band + 1];
    std::vector<std::pair<float, float>> spans;
    // No edge lies inside a band, so a rectangle either spans its full height or misses it.
    for (const Rect& r : in)
      if (r.y <= y0 && r.yMax() >= y1) spans.emplace_back(r.x, r.xMax());
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> merged;
    for (const auto& s : spans) {
      // Spans are sorted by left edge, so only the last merged one can be met; touching spans join
      // too, as 0-2 and 2-5 become 0-5.
      if (!merged.empty() && s.first <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, s.second);
      } else {
        merged.push_back(s);
      }
    }
    if (merged == below && !merged.empty()) {
      for (size_t at : belowAt) out[at].height = y1 - out[at].y;
      continue;
    }
    belowAt.clear();
    for (const auto& [x0, x1] : merged) {
      belowAt.push_back(out.size());
      out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // An empty band is stored as well, which stops equal columns from being joined across a gap.
    below = std::move(merged);
  }
  return out;
}

Rect BoundingRect(std::span<const Rect> rects) {
  Rect box;
  // Needed because the default box sits at the origin and would otherwise be drawn into the
  // result.
  bool any = false;
  for (const Rect& r : rects) {
    if (!NonEmpty(r)) continue;
    if (!any) {
      box = r;
      any = true;
      continue;
    }
    const float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
    box = {x0, y0, std::max(box.xMax(), r.xMax()) - x0, std::max(box.yMax(), r.yMax()) - y0};
  }
  return box;
}

Rect BoundingRect(Rect a, Rect b) {
  const Rect both[] = {a, b};
  return BoundingRect(both);
}

}  // namespace engine
