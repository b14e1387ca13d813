#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/geometry/clip_type.h"
#include "game/geometry/physic_line.h"
#include "game/level/touch_phase.h"

// Turns finger positions into the eraser outline: 20 vertices in world units, a slanted ellipse
// around a touch point, or for a move a capsule of the ellipse's back half around the start and its
// front half around the end. All arithmetic is single precision.
class PhysicLineBuilder : public IPhysicLine {
 public:
  // The line through one move, and its direction.
  struct TouchLineOverlapCheck {
    float a = 0;  // a, b: unit normal of the move direction
    float b = 0;
    float c = 0;      // a*x + b*y + c = 0 on the line
    float angle = 0;  // direction of the move in degrees, -180 to 180
    float dividend = 0;

    TouchLineOverlapCheck() = default;
    TouchLineOverlapCheck(engine::Vec2 p1, engine::Vec2 p2);
    // Distance of p from the line.
    float GetDistance(engine::Vec2 p) const;
  };

  // Per-vertex offsets that turn the base circle into the eraser's slanted ellipse.
  struct SuitablePosForEllipse {
    static const std::array<engine::Vec2, 20> points;
  };

  static constexpr int segmentCount = 20;

  PhysicLineBuilder();

  void BuildPoint(engine::Vec2 center) override;
  void BuildLine(engine::Vec2 start, engine::Vec2 end) override;
  ClipBounds GetBounds() const override;
  std::shared_ptr<const std::vector<PolygonCut::Point64>> GetVertices() const override { return vertices; }
  std::shared_ptr<const std::vector<engine::Vec3>> GetDefaultVertices() const override {
    return verticesDefault;
  }
  const OutlineMesh& GetMesh() override;
  bool CheckBlockOverlapping(engine::Vec2 p, float size) const override;

  float radius() const { return diameter * 0.5f; }
  ClipType GetClipType() const { return clipType; }
  const TouchLineOverlapCheck& TouchLine() const { return touchLine; }
  const std::optional<engine::Vec2>& SavedStartPoint() const { return savedStartPoint; }

  // Offset table entry for an outline index, wrapping at 20.
  static engine::Vec2 SetSuitablePos(engine::Vec2 pos, int index);

 private:
  // Outline vertex k (0..19) around center: angle (-18k - 90) degrees on the base circle plus k's offset.
  engine::Vec2 OutlineVertex(engine::Vec2 center, int k) const;
  // Replaces the outline; refuses (logs, keeps the old one) when a vertex has no clipping-unit form.
  bool SetOutline(const std::array<engine::Vec2, segmentCount>& points, const char* operation);

  ClipType clipType = ClipType::Sub;
  float diameter = 2.15f;
  // Read by GetBounds and CheckBlockOverlapping only; nothing sets them.
  engine::Vec2 currentTouchPoint;
  engine::Vec2 previousTouchPoint;
  TouchPhase touchPhase = TouchPhase::Began;
  TouchLineOverlapCheck touchLine;
  std::shared_ptr<const std::vector<engine::Vec3>> verticesDefault;
  std::shared_ptr<const std::vector<PolygonCut::Point64>> vertices;
  OutlineMesh mesh;
  // Start of a move too short to build yet; later moves are measured from it.
  std::optional<engine::Vec2> savedStartPoint;
};
