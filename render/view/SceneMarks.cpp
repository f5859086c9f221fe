// CSceneView: the marks the hands leave over the body in a frame: the held
// pull's line, the hovered node's marker and the scalpel's stroke. All are
// drawn from what the frame took, so the worker is not waited for.

#include "render/view/SceneView.h"

#include <GL/gl.h>

namespace {

// The hovered node's marker: a square of this size (pixels) in this colour,
// drawn over everything else.
constexpr float kHighlightSize = 11.0f;
constexpr float kHighlightColour[3] = {0.0f, 0.45f, 1.0f};
// The scalpel's stroke: a thin dark red line.
constexpr float kStrokeColour[3] = {0.75f, 0.0f, 0.1f};

} // namespace

void CSceneView::DrawPullLine() const {
    // Under the camera transform, after the textured surface.
    if (!m_frame.pullLine) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3fv(m_frame.pullLine->data());
    glVertex3fv(m_frame.pullLine->data() + 3);
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void CSceneView::DrawHoverHighlight() {
    // Called inside RenderScene under the camera transform; the node's
    // position was taken with the picture, so the worker is not waited for.
    if (!m_frame.highlight) {
        return;
    }
    const std::array<float, 3>& position = *m_frame.highlight;
    glDisable(GL_DEPTH_TEST);
    glPointSize(kHighlightSize);
    glColor3fv(kHighlightColour);
    glBegin(GL_POINTS);
    glVertex3f(position[0], position[1], position[2]);
    glEnd();
    glPointSize(1.0f);
    glEnable(GL_DEPTH_TEST);
}

void CSceneView::DrawStroke() const {
    const std::vector<CScalpel::Point>& stroke = m_scalpel.Stroke();
    if (stroke.size() < 2) {
        return;
    }
    // Client pixels, top-left origin, over everything else.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width(), height(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3fv(kStrokeColour);
    glBegin(GL_LINE_STRIP);
    for (const CScalpel::Point& p : stroke) {
        glVertex2d(p.x, p.y);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
