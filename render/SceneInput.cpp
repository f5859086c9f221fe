// CSceneView: the mouse-driven camera.

#include "render/SceneView.h"

#include <QMouseEvent>

namespace {

// Maps Qt's held buttons onto the bits ApplyMouseMove tests; left and right together give 0x1 |
// 0x2 = 0x3, so one move applies both mappings.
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
    OnMouseMove(ButtonFlags(event->buttons()), position.x(), position.y());
    QOpenGLWidget::mouseMoveEvent(event);
}

void CSceneView::OnMouseMove(unsigned int buttonFlags, int x, int y) {
    // Runs even with no button held, so a drag starts from the latest pointer position and not
    // from where the previous drag ended.
    const PointerDelta delta = m_pointer.Move(x, y);
    // The initialisers are positional: keep CameraPose's member order, in which angleY precedes
    // angleX.
    const CameraPose moved = ApplyMouseMove(
        CameraPose{m_angleY, m_angleX, m_angleZ, m_shiftX, m_shiftY, m_scale}, buttonFlags, delta);
    m_angleY = moved.angleY;
    m_angleX = moved.angleX;
    m_angleZ = moved.angleZ;
    m_shiftX = moved.shiftX;
    m_shiftY = moved.shiftY;
    m_scale = moved.scale;
    RepaintNow(); // only the camera changed: the lists stay as they are
}
