#include "game/geometry/clipper_adapter.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace PolygonCut {
namespace {

static_assert(sizeof(ClipperLib::cInt) == sizeof(int64_t), "clipping needs 64-bit coordinates");
static_assert(kMaxCoordinate == ClipperLib::hiRange, "refusal bound must match the library's range");

bool InRange(const Point64& p) {
  // Compared without negation: -INT64_MIN would overflow.
  return p.X <= kMaxCoordinate && p.X >= -kMaxCoordinate && p.Y <= kMaxCoordinate && p.Y >= -kMaxCoordinate;
}

// Finds the first out-of-range point so the error can name it.
bool CheckRange(const Paths64& paths, const char* role) {
  for (size_t i = 0; i < paths.size(); ++i) {
    for (size_t j = 0; j < paths[i].size(); ++j) {
      const Point64& p = paths[i][j];
      if (!InRange(p)) {
        engine::Log::Error("PolygonCut::Difference: " + std::string(role) + " path " + std::to_string(i) +
                           " point " + std::to_string(j) + " (" + std::to_string(p.X) + ", " +
                           std::to_string(p.Y) + ") is outside the clipping range");
        return false;
      }
    }
  }
  return true;
}

ClipperLib::Paths ToLibrary(const Paths64& paths) {
  ClipperLib::Paths out;
  out.reserve(paths.size());
  for (const Path64& path : paths) {
    ClipperLib::Path p;
    p.reserve(path.size());
    for (const Point64& pt : path) p.emplace_back(pt.X, pt.Y);
    out.push_back(std::move(p));
  }
  return out;
}

Path64 FromLibrary(const ClipperLib::Path& path) {
  Path64 out;
  out.reserve(path.size());
  for (const ClipperLib::IntPoint& pt : path) out.push_back({pt.X, pt.Y});
  return out;
}

// Outer, its holes, then the islands inside each hole, recursively.
void FlattenOuter(const ClipperLib::PolyNode& outer, Paths64& out) {
  out.push_back(FromLibrary(outer.Contour));
  for (const ClipperLib::PolyNode* hole : outer.Childs) out.push_back(FromLibrary(hole->Contour));
  for (const ClipperLib::PolyNode* hole : outer.Childs) {
    for (const ClipperLib::PolyNode* island : hole->Childs) FlattenOuter(*island, out);
  }
}

// Squared distance of pt from the infinite line through a and b; 0 when a and b coincide.
double PerpendicularDistanceSquared(const Point64& pt, const Point64& a, const Point64& b) {
  // Differences in 128 bits so extreme coordinates cannot overflow before the conversion.
  auto diff = [](int64_t u, int64_t v) { return static_cast<double>(static_cast<__int128>(u) - v); };
  double px = diff(pt.X, a.X), py = diff(pt.Y, a.Y);
  double lx = diff(b.X, a.X), ly = diff(b.Y, a.Y);
  if (lx == 0 && ly == 0) return 0;
  double cross = px * ly - lx * py;
  return cross * cross / (lx * lx + ly * ly);
}

}  // namespace

Paths64 Difference(const Paths64& subject, const Paths64& clip) {
  if (!CheckRange(subject, "subject") || !CheckRange(clip, "clip")) return {};
  try {
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(false);
    clipper.PreserveCollinear(true);
    // Paths of fewer than 3 distinct points are ignored by the library, which is what we want.
    clipper.AddPaths(ToLibrary(subject), ClipperLib::ptSubject, true);
    clipper.AddPaths(ToLibrary(clip), ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) {
      engine::Log::Error("PolygonCut::Difference: the clipping library reported a failure");
      return {};
    }
    Paths64 out;
    for (const ClipperLib::PolyNode* outer : tree.Childs) FlattenOuter(*outer, out);
    return out;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PolygonCut::Difference: ") + e.what());
  } catch (...) {
    engine::Log::Error("PolygonCut::Difference: unknown clipping library error");
  }
  return {};
}

double Area(const Path64& path) {
  const size_t n = path.size();
  if (n < 3) return 0;
  double a = 0;
  const Point64* prev = &path[n - 1];
  for (const Point64& cur : path) {
    a += (static_cast<double>(prev->Y) + static_cast<double>(cur.Y)) *
         (static_cast<double>(prev->X) - static_cast<double>(cur.X));
    prev = &cur;
  }
  return a * 0.5;
}

double Area(const Paths64& paths) {
  double a = 0;
  for (const Path64& p : paths) a += Area(p);
  return a;
}

Path64 SimplifyPath(const Path64& path, double epsilon, bool isClosed) {
  const size_t n = path.size();
  if (n < 4) return path;
  if (!std::isfinite(epsilon) || epsilon < 0) {
    engine::Log::Error("PolygonCut::SimplifyPaths: epsilon " + std::to_string(epsilon) +
                       " is not a finite non-negative number; path left unchanged");
    return path;
  }
  const double epsSqr = epsilon * epsilon;
  const size_t high = n - 1;
  std::vector<bool> removed(n, false);
  std::vector<double> distSqr(n);
  // An open path's ends never qualify for removal.
  constexpr double kKeep = std::numeric_limits<double>::max();
  distSqr[0] = isClosed ? PerpendicularDistanceSquared(path[0], path[high], path[1]) : kKeep;
  distSqr[high] = isClosed ? PerpendicularDistanceSquared(path[high], path[high - 1], path[0]) : kKeep;
  for (size_t i = 1; i < high; ++i)
    distSqr[i] = PerpendicularDistanceSquared(path[i], path[i - 1], path[i + 1]);
  auto recompute = [&](size_t i, size_t before, size_t after) {
    if (isClosed || (i != 0 && i != high))
      distSqr[i] = PerpendicularDistanceSquared(path[i], path[before], path[after]);
  };

  // Neighbour links instead of scanning removed flags: the walk stays linear however many
  // vertices have gone.
  std::vector<size_t> nextOf(n), priorOf(n);
  for (size_t i = 0; i < n; ++i) {
    nextOf[i] = i + 1 == n ? 0 : i + 1;
    priorOf[i] = i == 0 ? high : i - 1;
  }
  auto unlink = [&](size_t i) {
    removed[i] = true;
    nextOf[priorOf[i]] = nextOf[i];
    priorOf[nextOf[i]] = priorOf[i];
  };

  size_t curr = 0;
  for (;;) {
    if (distSqr[curr] > epsSqr) {
      // Walk on to the next vertex within epsilon; a full lap without one ends the work.
      const size_t start = curr;
      do {
        curr = nextOf[curr];
      } while (curr != start && distSqr[curr] > epsSqr);
      if (curr == start) break;
    }
    size_t prior = priorOf[curr];
    size_t next = nextOf[curr];
    if (next == prior) break;  // two vertices left

    // Drop whichever of curr and its next neighbour deviates less.
    size_t prior2;
    if (distSqr[next] < distSqr[curr]) {
      prior2 = prior;
      prior = curr;
      curr = next;
      next = nextOf[next];
    } else {
      prior2 = priorOf[prior];
    }
    unlink(curr);
    curr = next;
    next = nextOf[next];
    recompute(curr, prior, next);
    recompute(prior, prior2, curr);
  }

  Path64 out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (!removed[i]) out.push_back(path[i]);
  }
  return out;
}

Paths64 SimplifyPaths(const Paths64& paths, double epsilon, bool isClosed) {
  Paths64 out;
  out.reserve(paths.size());
  for (const Path64& p : paths) out.push_back(SimplifyPath(p, epsilon, isClosed));
  return out;
}

}  // namespace PolygonCut
