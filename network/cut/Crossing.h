#pragma once

// The crossing rules of cuts, for springs given by their two ends.
//
// A cut divides space (or the screen) into a positive side and the rest. An
// end lying exactly on the dividing line or plane counts as not positive, so
// a spring that touches the cut with one end is cut only when its other end
// is on the positive side, and a spring lying in the cut is not cut. Every
// node thus falls on exactly one side, and after a cut no remaining spring
// joins a positive node to a non-positive one: a node on the cut stays with
// the non-positive part, with its springs into it, and is not cut loose.
// A spring with a non-finite end coordinate is never cut.

// A point on the screen, in the window's pixel coordinates.
struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

// A plane through `point` with normal `normal` (any length above 0); its
// positive side is the one the normal points to. Model units.
struct CutPlane {
    double point[3] = {0.0, 0.0, 0.0};
    double normal[3] = {0.0, 0.0, 1.0};
};

// True when the spring from p to q crosses the stroke from a to b on the
// screen: its ends lie on the two sides of the stroke's line, the positive
// side being the one where (b - a) x (p - a) > 0, and that line is met
// within the stroke, its two ends included. A stroke end on the spring thus
// cuts it, so consecutive pieces of one drawn stroke leave no gap at their
// joints. A stroke of no length cuts nothing; neither is a spring seen end
// on (p == q) cut.
bool StrokeCrossesSpring(ScreenPoint a, ScreenPoint b, ScreenPoint p, ScreenPoint q);

// The rule above in two parts, for testing many springs against one stroke:
// each end's side of the stroke's line once, then, for a spring whose ends'
// sides separate, whether the stroke reaches the spring's line.
enum class StrokeSide : unsigned char { Positive, NotPositive, Unknown };
StrokeSide SideOfStroke(ScreenPoint a, ScreenPoint b, ScreenPoint p);
inline bool SidesSeparate(StrokeSide s, StrokeSide t) {
    return s != StrokeSide::Unknown && t != StrokeSide::Unknown && s != t;
}
bool StrokeReaches(ScreenPoint a, ScreenPoint b, ScreenPoint p, ScreenPoint q);

// Where a point (three floats) lies: on the positive side, on the plane or
// the other side, or nowhere for a non-finite point. Evaluated in double.
enum class PlaneSide : unsigned char { Positive, NotPositive, Unknown };
PlaneSide SideOfPlane(const CutPlane& plane, const float* x);

// True when the ends x1 and x2 lie on the two sides of the plane.
bool PlaneSeparates(const CutPlane& plane, const float* x1, const float* x2);
// The same from the two ends' sides.
inline bool SidesSeparate(PlaneSide a, PlaneSide b) {
    return a != PlaneSide::Unknown && b != PlaneSide::Unknown && a != b;
}
