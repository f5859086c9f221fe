// CSceneView: hands on the mesh. Ctrl + left drag pulls a node towards the
// pointer, Ctrl+Shift + left drag cuts with the scalpel (SceneScalpel.cpp),
// Ctrl + right click pins or releases a node, Ctrl alone shows the node under the pointer; Home
// and Shift+Home bring the body back into view. The hands aim at the nodes
// where the last drawn frame shows them; the mouse and keys that move them
// come through SceneInput.cpp, their marks are drawn by SceneMarks.cpp.

#include "render/pictures/MeshPicture.h"
#include "render/view/SceneView.h"
#include "res/Strings.h"

#include <QFontMetrics>
#include <QScreen>
#include <QToolTip>
#include <cmath>

namespace {

// Pixels between the pointer and the near edge of the node's tool tip.
constexpr int kTipGap = 12;
// What a tool tip's frame and margins add to its text, pixels (at most).
constexpr int kTipFrame = 12;
// Where Qt puts a tool tip relative to the point it is given.
const QPoint kQtTipOffset(2, 16);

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

std::vector<Point3> CSceneView::ShownPositions() {
    // The picture is written on this thread only, when a frame takes it; the
    // mesh is replaced only on this thread too.
    const CMesh* mesh = m_session.Mesh();
    if (mesh == nullptr || !m_picture.Pictured() || m_picture.Mesh() != mesh->Serial() ||
        m_picture.NodeCount() != static_cast<std::size_t>(mesh->m_nodeCount)) {
        return m_session.NodePositions();
    }
    const std::vector<float>& shown = m_picture.Positions();
    std::vector<Point3> positions(m_picture.NodeCount());
    for (std::size_t n = 0; n < positions.size(); ++n) {
        positions[n] = {shown[3 * n], shown[3 * n + 1], shown[3 * n + 2]};
    }
    return positions;
}

int CSceneView::NodeAt(int x, int y) {
    return PickNode(Geometry(), ShownPositions(), x, y);
}

std::optional<int> CSceneView::PulledNode() {
    return m_session.PulledNode();
}

bool CSceneView::StartPull(int x, int y) {
    const int node = NodeAt(x, y);
    if (node < 0 || !m_session.StartPull(node, m_grabRadius)) {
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
        m_tipTimer.stop();
        if (changed) {
            QToolTip::hideText();
            RepaintNow();
        }
        return;
    }
    // The tip moves to the side the pointer comes from, clear of where it goes.
    const QPoint moved = position - m_tipPointer;
    if (moved.x() != 0) {
        m_tipAway.setX(moved.x() > 0 ? -1 : 1);
    }
    if (moved.y() != 0) {
        m_tipAway.setY(moved.y() > 0 ? -1 : 1);
    }
    m_tipPointer = position;
    ShowNodeTip();
    if (m_hoveredNode < 0) {
        return;
    }
    if (!m_tipTimer.isActive()) {
        m_tipTimer.start();
    }
    if (changed) {
        RepaintNow();
    }
}

void CSceneView::ShowNodeTip() {
    const std::optional<CSession::NodeInfo> info =
        m_hoveredNode >= 0 ? m_session.Node(m_hoveredNode) : std::nullopt;
    if (!info) {
        m_hoveredNode = -1;
        m_tipTimer.stop();
        QToolTip::hideText();
        return;
    }
    const QString text = NodeText(*info, m_hoveredNode);
    // Qt places the tip below right of the point it gets; the point is moved
    // so that the tip's near corner sits kTipGap from the pointer on its side.
    const QSize size = QFontMetrics(QToolTip::font())
                           .boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text)
                           .size() +
                       QSize(kTipFrame, kTipFrame);
    // The side away from the drag, unless the screen has no room there.
    const QPoint pointer = mapToGlobal(m_tipPointer);
    const QRect room = screen() != nullptr ? screen()->availableGeometry() : QRect();
    const bool left =
        m_tipAway.x() < 0 && (room.isNull() || pointer.x() - kTipGap - size.width() >= room.left());
    const bool above =
        m_tipAway.y() < 0 && (room.isNull() || pointer.y() - kTipGap - size.height() >= room.top());
    QPoint at = pointer - kQtTipOffset;
    at.rx() += left ? -kTipGap - size.width() : kTipGap;
    at.ry() += above ? -kTipGap - size.height() : kTipGap;
    // Qt moves a shown tip only when the point leaves the rect given with it
    // before: a one-pixel rect at the point itself makes every new point count.
    // (Moving the pointer outside that rect hides the tip, but the move's
    // handler shows it again at once, which keeps it.)
    QToolTip::showText(at, text, this, QRect(mapFromGlobal(at), QSize(1, 1)));
}

void CSceneView::ResetCamera() {
    SetPose(CameraPose{});
    RequestRedraw(); // a key press is not followed by more moves: the frame must come
}

void CSceneView::FitCamera() {
    // While comparing, both bodies as drawn; a blown-up body's non-finite
    // nodes never enter the fit.
    std::vector<Point3> points = m_frame.comparison ? DrawnComparison() : m_session.NodePositions();
    std::erase_if(points, [](const Point3& p) {
        return !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
    });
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

void CSceneView::FitCameraToComparison() {
    std::vector<Point3> points = m_session.NodePositions();
    if (const std::optional<CSession::ComparisonInfo> info = m_session.Comparison()) {
        const std::size_t count = points.size();
        for (std::size_t n = 0; n < count; ++n) {
            points.push_back({points[n][0] + info->offset, points[n][1], points[n][2]});
        }
    }
    std::erase_if(points, [](const Point3& p) {
        return !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
    });
    SetPose(FitPose(Geometry(), points));
    RequestRedraw();
}
