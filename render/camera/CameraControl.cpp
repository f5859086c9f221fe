/*
 * Turns pointer positions into deltas and deltas into a new camera pose; only the last position is
 * kept here, so the caller must store the returned pose.
 */
#include "render/camera/CameraControl.h"

PointerDelta CPointerTracker::Move(int x, int y) {
    const PointerDelta delta{m_lastX - x, m_lastY - y};
    m_lastX = x;
    m_lastY = y;
    return delta;
}

CameraPose ApplyMouseMove(CameraPose pose, unsigned int buttonFlags, PointerDelta delta) {
    const double dx = delta.dx;
    const double dy = delta.dy;
    if ((buttonFlags & kMiddleButton) != 0) {
        pose.angleZ = static_cast<float>(pose.angleZ - 0.1 * dy);
        pose.scale = static_cast<float>(pose.scale * (1.0 + 0.002 * dx));
    }
    if ((buttonFlags & kLeftButton) != 0) {
        // Deltas are previous minus current: a drag 10 pixels to the right gives dx = -10 and adds
        // 1 degree to angleY.
        pose.angleY = static_cast<float>(pose.angleY - 0.1 * dx);
        pose.angleX = static_cast<float>(pose.angleX - 0.1 * dy);
    }
    if ((buttonFlags & kRightButton) != 0) {
        pose.shiftX = static_cast<float>(pose.shiftX + 0.005 * dx);
        pose.shiftY = static_cast<float>(pose.shiftY + 0.005 * dy);
    }
    return pose;
}
