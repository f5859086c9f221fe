// CSceneView: hands on the mesh. Ctrl + left drag pulls a node towards the
// pointer, Ctrl + right click pins or releases it, Ctrl alone shows the node
// under the pointer; Home and Shift+Home bring the body back into view.

#include "render/SceneView.h"
#include "res/Strings.h"

#include <GL/gl.h>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

// The hovered node's marker: a square of this size (pixels) in this colour,
// drawn over everything else.
constexpr float kHighlightSize = 11.0f;
constexpr float kHighlightColour[3] = {0.0f, 0.45f, 1.0f};

QString Triple(const Point3& v) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(v[0], 0, 'f', 3)
        .arg(v[1], 0, 'f', 3)
        .arg(v[2], 0, 'f', 3);
}

QString NodeText(const CSession::NodeInfo& node, int index) {
    QString text = res::QtString(res::IDS_NODE).arg(index);
    if (const auto& cell = node.latticeCell) {
        text += QStringLiteral(" (%1, %2, %3)").arg((*cell)[0]).arg((*cell)[1]).arg((*cell)[2]);
    }
    text += QLatin1Char('\n') + res::QtString(res::IDS_NODE_POSITION) + Triple(node.position);
    text += QLatin1Char('\n') + res::QtString(res::IDS_NODE_VELOCITY) + Triple(node.velocity);
    text +=
        QLatin1Char('\n') + res::QtString(res::IDS_NODE_MASS).arg(static_cast<double>(node.mass));
    text +=
        QLatin1Char('\n') + res::QtString(node.fixed ? res::IDS_NODE_FIXED : res::IDS_NODE_FREE);
    return text;
}

} // namespace

ViewGeometry CSceneView::Geometry() const {
    return ViewGeometry{Pose(), m_distance, static_cast<double>(width()),
                        static_cast<double>(height())};
}

int CSceneView::NodeAt(int x, int y) {
    return PickNode(Geometry(), m_session.NodePositions(), x, y);
}

void CSceneView::mousePressEvent(QMouseEvent* event) {
    m_lastPointer = event->position().toPoint();
    if (m_sceneReady && event->modifiers().testFlag(Qt::ControlModifier)) {
        if (event->button() == Qt::LeftButton) {
            m_handButtons |= kLeftButton;
            StartPull(m_lastPointer.x(), m_lastPointer.y());
            event->accept();
            return;
        }
        if (event->button() == Qt::RightButton) {
            m_handButtons |= kRightButton;
            TogglePin(m_lastPointer.x(), m_lastPointer.y());
            event->accept();
            return;
        }
    }
    QOpenGLWidget::mousePressEvent(event);
}

void CSceneView::mouseReleaseEvent(QMouseEvent* event) {
    m_lastPointer = event->position().toPoint();
    if (event->button() == Qt::LeftButton && (m_handButtons & kLeftButton) != 0) {
        m_handButtons &= ~kLeftButton;
        EndPull();
    }
    if (event->button() == Qt::RightButton) {
        m_handButtons &= ~kRightButton;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void CSceneView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control && m_sceneReady && underMouse()) {
        ShowHoveredNode(NodeAt(m_lastPointer.x(), m_lastPointer.y()), m_lastPointer);
    }
    QOpenGLWidget::keyPressEvent(event);
}

void CSceneView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control && !PulledNode()) {
        ShowHoveredNode(-1, m_lastPointer);
    }
    QOpenGLWidget::keyReleaseEvent(event);
}

void CSceneView::leaveEvent(QEvent* event) {
    // A tool tip shown over the pointer makes a leave too; only a pointer
    // that is really outside ends the highlight.
    if (!PulledNode() && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        ShowHoveredNode(-1, m_lastPointer);
    }
    QOpenGLWidget::leaveEvent(event);
}

std::optional<int> CSceneView::PulledNode() {
    return m_session.PulledNode();
}

bool CSceneView::StartPull(int x, int y) {
    const int node = NodeAt(x, y);
    if (node < 0 || !m_session.StartPull(node)) {
        return false; // nothing to pull; the camera stays as it is as well
    }
    ShowHoveredNode(node, QPoint(x, y));
    MovePull(x, y);
    RequestRedraw(); // the pull's line is drawn at the press, not only at the first move
    return true;
}

void CSceneView::MovePull(int x, int y) {
    const ViewGeometry geometry = Geometry();
    const bool held = m_session.AimPull([&](const Point3& position) {
        const double depth = ProjectToScreen(geometry, position).depth;
        return PointerInDepthPlane(geometry, x, y, depth);
    });
    if (held) {
        m_session.Dirty() = true; // the green line follows; the caller repaints
    }
}

void CSceneView::EndPull() {
    if (m_session.EndPull()) {
        RequestRedraw();
    }
}

void CSceneView::TogglePin(int x, int y) {
    const int node = NodeAt(x, y);
    if (node < 0 || !m_session.TogglePin(node)) {
        return;
    }
    RequestRedraw();
    ShowHoveredNode(node, QPoint(x, y));
}

void CSceneView::ShowHoveredNode(int node, const QPoint& position) {
    // The marker is drawn apart from the mesh picture: a change needs a
    // repaint, not a rebuilt picture (a turned-away paint is queued, as the
    // hovered node is part of the frame state).
    const bool changed = node != m_hoveredNode;
    m_hoveredNode = node;
    if (node < 0) {
        if (changed) {
            QToolTip::hideText();
            RepaintNow();
        }
        return;
    }
    const std::optional<CSession::NodeInfo> info = m_session.Node(node);
    if (!info) {
        m_hoveredNode = -1;
        return;
    }
    QToolTip::showText(mapToGlobal(position), NodeText(*info, node), this);
    if (changed) {
        RepaintNow();
    }
}

void CSceneView::DrawHoverHighlight() {
    // Called inside RenderScene under the camera transform; the node's
    // position was taken with the picture, so the worker is not waited for.
    if (!m_highlightPosition) {
        return;
    }
    const CVector& position = *m_highlightPosition;
    glDisable(GL_DEPTH_TEST);
    glPointSize(kHighlightSize);
    glColor3fv(kHighlightColour);
    glBegin(GL_POINTS);
    glVertex3f(position[0], position[1], position[2]);
    glEnd();
    glPointSize(1.0f);
    glEnable(GL_DEPTH_TEST);
}

void CSceneView::ResetCamera() {
    SetPose(CameraPose{});
    RequestRedraw(); // a key press is not followed by more moves: the frame must come
}

void CSceneView::FitCamera() {
    std::vector<Point3> points = m_session.NodePositions();
    if (m_floorList != -1) {
        for (const double x : {-kFloorHalfSide, kFloorHalfSide}) {
            for (const double z : {-kFloorHalfSide, kFloorHalfSide}) {
                points.push_back({x, m_floorHeight, z});
            }
        }
    }
    SetPose(FitPose(Geometry(), points));
    RequestRedraw();
}
