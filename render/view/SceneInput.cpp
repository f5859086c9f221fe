// CSceneView: the mouse-driven camera.

#include "render/view/SceneView.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

unsigned int ButtonFlags(Qt::MouseButtons buttons) {
    unsigned int flags = 0;
    if (buttons.testFlag(Qt::LeftButton)) {
        flags |= kLeftButton;
    }
    if (buttons.testFlag(Qt::RightButton)) {
        flags |= kRightButton;
    }
    if (buttons.testFlag(Qt::MiddleButton)) {
        flags |= kMiddleButton;
    }
    return flags;
}

} // namespace

void CSceneView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    m_lastPointer = position;
    if (m_scalpel.IsCutting()) {
        ExtendCut(position.x(), position.y());
        OnMouseMove(ButtonFlags(event->buttons()) & ~m_handButtons, position.x(), position.y());
        QOpenGLWidget::mouseMoveEvent(event);
        return;
    }
    if (PulledNode()) {
        MovePull(position.x(), position.y()); // marks the picture; OnMouseMove repaints
    }
    // A button pressed with Ctrl belongs to the hand, not to the camera.
    OnMouseMove(ButtonFlags(event->buttons()) & ~m_handButtons, position.x(), position.y());
    if (const std::optional<int> pulled = PulledNode()) {
        ShowHoveredNode(*pulled, position);
    } else if (m_sceneReady && event->modifiers().testFlag(Qt::ControlModifier)) {
        ShowHoveredNode(NodeAt(position.x(), position.y()), position);
    } else {
        ShowHoveredNode(-1, position);
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void CSceneView::wheelEvent(QWheelEvent* event) {
    const int eighths = event->angleDelta().y();
    if (eighths == 0) {
        QOpenGLWidget::wheelEvent(event);
        return;
    }
    // The middle drag's rule, scale *= 1 + 0.002 dx, with dx = eighths / 2.
    CameraPose pose = Pose();
    pose.scale = static_cast<float>(pose.scale * (1.0 + 0.001 * eighths));
    SetPose(pose);
    event->accept();
    RepaintNow();
}

void CSceneView::OnMouseMove(unsigned int buttonFlags, int x, int y) {
    const PointerDelta delta = m_pointer.Move(x, y);
    SetPose(ApplyMouseMove(Pose(), buttonFlags, delta));
    RepaintNow(); // only the camera changed: the picture stays as it is
}

CameraPose CSceneView::Pose() const {
    return CameraPose{m_angleY, m_angleX, m_angleZ, m_shiftX, m_shiftY, m_scale};
}

void CSceneView::SetPose(const CameraPose& pose) {
    m_angleY = pose.angleY;
    m_angleX = pose.angleX;
    m_angleZ = pose.angleZ;
    m_shiftX = pose.shiftX;
    m_shiftY = pose.shiftY;
    m_scale = pose.scale;
}
