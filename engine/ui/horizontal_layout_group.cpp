/*
 * Sets the active children that have a RectTransform side by side, centred as a row and stretched
 * to the group's height. Widths are measured first, because the starting x depends on their total.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void HorizontalLayoutGroup::Layout() {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  struct Cell {
    RectTransform* rect;
    float width;
  };
  std::vector<Cell> cells;
  float total = 0;
  for (const auto& child : gameObject()->children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    const Text* text = child->GetComponent<Text>();
    // One pixel more than the text needs, so that it never wraps at its own width.
    const float width = text ? static_cast<float>(text->preferredWidth() + 1) : rect->rect().width;
    total += (cells.empty() ? 0 : spacing_) + width;
    cells.push_back({rect, width});
  }
  // In a group 400 wide with spacing 10, cells of 100 and 50 total 160, so they start at x 120 and
  // 230. A row wider than the group starts at a negative x.
  float x = std::round((own->rect().width - total) * 0.5f);
  for (const Cell& c : cells) {
    c.rect->SetAnchorMin({0, 0});
    c.rect->SetAnchorMax({0, 1});
    c.rect->SetPivot({0, 0.5f});
    c.rect->SetSizeDelta({c.width, 0});
    c.rect->SetAnchoredPosition({x, 0});
    x += c.width + spacing_;
  }
}

}  // namespace engine
