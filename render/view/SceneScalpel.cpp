// CSceneView: the scalpel. Ctrl+Shift + left drag draws a stroke that cuts
// every spring whose drawn line it crosses, as it grows and on release
// (CScalpel); the springs are tested where the last drawn frame shows them.

#include "render/view/SceneView.h"

#include <algorithm>
#include <cmath>
#include <limits>

void CSceneView::StartCut(int x, int y) {
    if (!m_scalpel.IsCutting()) {
        m_session.BeginGesture(); // the stroke's cuts are one step back
    }
    m_scalpel.Begin({double(x), double(y)});
    ShowHoveredNode(-1, QPoint(x, y));
    RepaintNow(); // the stroke's frame state changed
}

void CSceneView::ExtendCut(int x, int y) {
    if (m_scalpel.Extend({double(x), double(y)})) {
        CutNow();
    }
}

void CSceneView::EndCut(int x, int y) {
    m_scalpel.Extend({double(x), double(y)});
    CutNow();
    if (m_scalpel.IsCutting()) {
        m_session.EndGesture();
    }
    m_scalpel.End();
    RequestRedraw(); // the stroke goes; the cut shows
}

void CSceneView::CutAlong(const QPoint& from, const QPoint& to) {
    const QPoint span = to - from;
    const int moves = std::max(1, std::max(std::abs(span.x()), std::abs(span.y())) / 2);
    StartCut(from.x(), from.y());
    for (int m = 1; m < moves; ++m) {
        const QPoint at = from + span * m / moves;
        ExtendCut(at.x(), at.y());
    }
    EndCut(to.x(), to.y());
}

void CSceneView::CutNow() {
    // The springs are tested as they are drawn: the frame's positions, this camera.
    const std::vector<Point3> shown = ShownPositions();
    const ViewGeometry geometry = Geometry();
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    std::vector<CScalpel::Point> onScreen;
    onScreen.reserve(shown.size());
    for (const Point3& position : shown) {
        const ProjectedPoint seen = ProjectToScreen(geometry, position);
        if (seen.depth > 0.0) {
            onScreen.push_back({seen.x, seen.y});
        } else {
            onScreen.push_back({nowhere, nowhere}); // behind the eye: not on the screen
        }
    }
    if (m_scalpel.Cut(m_session, onScreen) > 0) {
        RequestRedraw();
    }
}
