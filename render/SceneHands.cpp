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

Point3 ToPoint(const CVector& v) {
    return {v[0], v[1], v[2]};
}

QString Triple(const CVector& v) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(static_cast<double>(v[0]), 0, 'f', 3)
        .arg(static_cast<double>(v[1]), 0, 'f', 3)
        .arg(static_cast<double>(v[2]), 0, 'f', 3);
}

QString NodeText(const CMesh& mesh, int index) {
    const CNode& node = mesh.Nodes()[index];
    QString text = res::QtString(res::IDS_NODE).arg(index);
    if (mesh.m_isLattice && mesh.m_sizeX > 0 && mesh.m_sizeY > 0) {
        const int i = index % mesh.m_sizeX;
        const int j = index / mesh.m_sizeX % mesh.m_sizeY;
        const int k = index / (mesh.m_sizeX * mesh.m_sizeY);
        text += QStringLiteral(" (%1, %2, %3)").arg(i).arg(j).arg(k);
    }
    text += QLatin1Char('\n') + res::QtString(res::IDS_NODE_POSITION) + Triple(node.m_position);
    text += QLatin1Char('\n') + res::QtString(res::IDS_NODE_VELOCITY) + Triple(node.m_velocity);
    text +=
        QLatin1Char('\n') + res::QtString(res::IDS_NODE_MASS).arg(static_cast<double>(node.m_mass));
    text +=
        QLatin1Char('\n') + res::QtString(node.m_fixed ? res::IDS_NODE_FIXED : res::IDS_NODE_FREE);
    return text;
}

} // namespace

ViewGeometry CSceneView::Geometry() const {
    return ViewGeometry{Pose(), m_distance, static_cast<double>(width()),
                        static_cast<double>(height())};
}

std::vector<Point3> CSceneView::NodePositions() const {
    std::vector<Point3> positions;
    const CMesh* mesh = m_session.Mesh();
    if (mesh == nullptr) {
        return positions;
    }
    positions.reserve(static_cast<std::size_t>(mesh->m_nodeCount));
    const CNode* nodes = mesh->Nodes();
    for (std::int32_t n = 0; n < mesh->m_nodeCount; ++n) {
        positions.push_back(ToPoint(nodes[n].m_position));
    }
    return positions;
}

int CSceneView::NodeAt(int x, int y) {
    std::vector<Point3> positions;
    {
        std::lock_guard lock(m_session.MeshMutex());
        positions = NodePositions();
    }
    return PickNode(Geometry(), positions, x, y);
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
    const std::lock_guard lock(m_session.MeshMutex());
    return m_session.Hands().PulledNode(m_session.Mesh());
}

bool CSceneView::StartPull(int x, int y) {
    const int node = NodeAt(x, y);
    if (node < 0) {
        return false; // nothing to pull; the camera stays as it is as well
    }
    {
        std::lock_guard lock(m_session.MeshMutex());
        CMesh* mesh = m_session.Mesh();
        if (mesh == nullptr || !m_session.Hands().StartPull(*mesh, node)) {
            return false;
        }
    }
    ShowHoveredNode(node, QPoint(x, y));
    MovePull(x, y);
    RequestRedraw(); // the pull's line is drawn at the press, not only at the first move
    return true;
}

void CSceneView::MovePull(int x, int y) {
    {
        std::lock_guard lock(m_session.MeshMutex());
        CMesh* mesh = m_session.Mesh();
        CMeshHands& hands = m_session.Hands();
        const std::optional<int> node = hands.PulledNode(mesh);
        if (!node) {
            hands.EndPull(mesh); // the mesh was replaced under the hand
            return;
        }
        const Point3 position = ToPoint(mesh->Nodes()[*node].m_position);
        const double depth = ProjectToScreen(Geometry(), position).depth;
        if (const std::optional<Point3> target = PointerInDepthPlane(Geometry(), x, y, depth)) {
            hands.AimPull(*mesh, *target);
        } else {
            hands.ApplyPull(*mesh);
        }
    }
    m_session.Dirty() = true; // the green line follows; the caller repaints
}

void CSceneView::EndPull() {
    {
        std::lock_guard lock(m_session.MeshMutex());
        if (!m_session.Hands().EndPull(m_session.Mesh())) {
            return;
        }
    }
    RequestRedraw();
}

void CSceneView::TogglePin(int x, int y) {
    const int node = NodeAt(x, y);
    if (node < 0) {
        return;
    }
    {
        std::lock_guard lock(m_session.MeshMutex());
        CMesh* mesh = m_session.Mesh();
        if (mesh == nullptr || !CMeshHands::TogglePin(*mesh, node)) {
            return;
        }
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
    QString text;
    {
        std::lock_guard lock(m_session.MeshMutex());
        const CMesh* mesh = m_session.Mesh();
        if (mesh == nullptr || node >= mesh->m_nodeCount) {
            m_hoveredNode = -1;
            return;
        }
        text = NodeText(*mesh, node);
    }
    QToolTip::showText(mapToGlobal(position), text, this);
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
    std::vector<Point3> points;
    {
        std::lock_guard lock(m_session.MeshMutex());
        points = NodePositions();
    }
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
