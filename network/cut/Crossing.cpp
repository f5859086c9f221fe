#include "Crossing.h"

#include <cmath>

namespace {
bool Finite(ScreenPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// (b - a) x (p - a): positive where p lies on the positive side of a -> b.
double Cross(ScreenPoint a, ScreenPoint b, ScreenPoint p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The signed distance along the normal, scaled by its length; NaN for a
// non-finite end.
double Height(const CutPlane& plane, const float* x) {
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        sum += (double(x[axis]) - plane.point[axis]) * plane.normal[axis];
    }
    return sum;
}
} // namespace

bool StrokeCrossesSpring(ScreenPoint a, ScreenPoint b, ScreenPoint p, ScreenPoint q) {
    if (!Finite(a) || !Finite(b) || !Finite(p) || !Finite(q)) {
        return false;
    }
    if ((Cross(a, b, p) > 0.0) == (Cross(a, b, q) > 0.0)) {
        return false;
    }
    // The spring meets the stroke's line; the stroke must reach it.
    const double fromA = Cross(p, q, a);
    const double fromB = Cross(p, q, b);
    return !(fromA > 0.0 && fromB > 0.0) && !(fromA < 0.0 && fromB < 0.0);
}

bool PlaneSeparates(const CutPlane& plane, const float* x1, const float* x2) {
    const double h1 = Height(plane, x1);
    const double h2 = Height(plane, x2);
    if (!std::isfinite(h1) || !std::isfinite(h2)) {
        return false;
    }
    return (h1 > 0.0) != (h2 > 0.0);
}
