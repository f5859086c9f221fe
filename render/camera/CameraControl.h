#pragma once

// Mouse-driven camera: which button moves which camera value, by how much.
// Plain computation; the view feeds it the pointer positions of its moves.

// Button flags of a mouse move.
inline constexpr unsigned int kLeftButton = 0x1;
inline constexpr unsigned int kRightButton = 0x2;
inline constexpr unsigned int kMiddleButton = 0x10;

// The camera values a mouse move changes. Angles in degrees, shifts in model units.
struct CameraPose {
    float angleY = 0.0f;
    float angleX = 0.0f;
    float angleZ = 0.0f;
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    float scale = 1.0f;
    friend bool operator==(const CameraPose&, const CameraPose&) = default;
};

// Pointer movement in client pixels: previous position minus current.
struct PointerDelta {
    int dx = 0;
    int dy = 0;
};

// Remembers the last pointer position; it starts at the client area's top-left (0, 0).
class CPointerTracker {
public:
    // The delta from the last position to (x, y); (x, y) becomes the last position.
    PointerDelta Move(int x, int y);

private:
    int m_lastX = 0;
    int m_lastY = 0;
};

// Applies each held button's mapping in turn (middle, left, right):
//   middle: angleZ -= 0.1 dy, scale *= 1 + 0.002 dx
//   left:   angleY -= 0.1 dx, angleX -= 0.1 dy
//   right:  shiftX += 0.005 dx, shiftY += 0.005 dy
// Evaluated in double, stored as float. No button: the pose is unchanged.
CameraPose ApplyMouseMove(CameraPose pose, unsigned int buttonFlags, PointerDelta delta);
