// CSceneView: the mouse and the keys. Without Ctrl the mouse moves the
// camera; with Ctrl its buttons take the hands (SceneHands.cpp) and the
// scalpel (SceneScalpel.cpp), and Ctrl alone shows the node under the pointer.

#include "render/view/SceneView.h"

#include <QCursor>
#include <QKeyEvent>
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

void CSceneView::mousePressEvent(QMouseEvent* event) {
    m_lastPointer = event->position().toPoint();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (m_sceneReady && modifiers.testFlag(Qt::ControlModifier)) {
        if (event->button() == Qt::LeftButton) {
            m_handButtons |= kLeftButton;
            if (modifiers.testFlag(Qt::ShiftModifier)) {
                StartCut(m_lastPointer.x(), m_lastPointer.y());
            } else {
                StartPull(m_lastPointer.x(), m_lastPointer.y());
            }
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
        if (m_scalpel.IsCutting()) {
            EndCut(m_lastPointer.x(), m_lastPointer.y());
        } else {
            EndPull();
        }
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
