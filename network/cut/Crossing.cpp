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

StrokeSide SideOfStroke(ScreenPoint a, ScreenPoint b, ScreenPoint p) {
    if (!Finite(a) || !Finite(b) || !Finite(p)) {
        return StrokeSide::Unknown;
    }
    return Cross(a, b, p) > 0.0 ? StrokeSide::Positive : StrokeSide::NotPositive;
}

// The spring's line is met within the stroke, its ends included.
bool StrokeReaches(ScreenPoint a, ScreenPoint b, ScreenPoint p, ScreenPoint q) {
    const double fromA = Cross(p, q, a);
    const double fromB = Cross(p, q, b);
    return !(fromA > 0.0 && fromB > 0.0) && !(fromA < 0.0 && fromB < 0.0);
}

bool StrokeCrossesSpring(ScreenPoint a, ScreenPoint b, ScreenPoint p, ScreenPoint q) {
    return SidesSeparate(SideOfStroke(a, b, p), SideOfStroke(a, b, q)) && StrokeReaches(a, b, p, q);
}

PlaneSide SideOfPlane(const CutPlane& plane, const float* x) {
    const double h = Height(plane, x);
    if (!std::isfinite(h)) {
        return PlaneSide::Unknown;
    }
    return h > 0.0 ? PlaneSide::Positive : PlaneSide::NotPositive;
}

bool PlaneSeparates(const CutPlane& plane, const float* x1, const float* x2) {
    return SidesSeparate(SideOfPlane(plane, x1), SideOfPlane(plane, x2));
}
