#pragma once

#include <cstdint>
#include <vector>

// Integer polygon clipping for erasable meshes. Callers see only these types; the clipping library
// stays inside clipper_adapter.cpp.
namespace PolygonCut {

struct Point64 {
  int64_t X = 0;
  int64_t Y = 0;
  constexpr bool operator==(const Point64&) const = default;
};

// A closed polygon; a set of them is read with the non-zero fill rule.
using Path64 = std::vector<Point64>;
using Paths64 = std::vector<Path64>;

// Largest coordinate magnitude the clipping library accepts; paths beyond it are refused.
inline constexpr int64_t kMaxCoordinate = 0x3FFFFFFFFFFFFFFFLL;

// subject minus clip, both read with the non-zero rule, collinear vertices kept. The result is
// flattened depth first: each outer, then its holes, then whatever lies inside each of those holes,
// so a hole always directly follows its outer. Outers run counter-clockwise (positive Area), holes
// clockwise. Refused input or a library failure is logged and gives an empty result.
Paths64 Difference(const Paths64& subject, const Paths64& clip);

// Signed area in square clipping units: positive for a counter-clockwise path in a y-up frame
// (the same sign the clipping library gives its outers), negative for clockwise; 0 below 3 points.
double Area(const Path64& path);
// Sum of the signed areas, so holes subtract from their outers.
double Area(const Paths64& paths);

// Removes vertices lying within epsilon of the line through their neighbours, smallest deviation
// first, until every remaining vertex deviates by more than epsilon or two vertices remain. Paths of
// fewer than 4 points are kept as they are; an open path keeps its end points. A negative or
// non-finite epsilon is logged and the paths are returned unchanged.
Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosed = true);
Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosed = true);

}  // namespace PolygonCut
