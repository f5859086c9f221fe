#pragma once

#include "render/camera/CameraControl.h"

#include <array>
#include <optional>
#include <span>

// Pointer and model space under the view's fixed perspective: which node the
// pointer is on, where the pointer lies in a node's depth plane, and a camera pose that fits a set
// of points into the view. Plain computation in double; the view feeds it the camera and client
// size.

using Point3 = std::array<double, 3>;

// The view's fixed perspective: vertical field of view (degrees) and the near
// and far planes (model units in front of the eye).
inline constexpr double kFieldOfView = 45.0;
inline constexpr double kNearPlane = 3.0;
inline constexpr double kFarPlane = 7.0;

// How far from a node's position (client pixels) the pointer still picks it.
inline constexpr double kPickRadius = 8.0;

// Everything the frame render uses to place a model point on the screen.
struct ViewGeometry {
    CameraPose pose;
    double distance = 4.5; // scene origin in front of the eye, model units
    double width = 1.0;    // client area, logical pixels
    double height = 1.0;
};

// A model point as seen: client pixels from the top-left corner, and its
// distance in front of the eye along the view axis (model units).
struct ProjectedPoint {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

// Model point -> eye space: turned about z, then x, then y (degrees), scaled,
// then moved by (-shiftX, shiftY, -distance), as the frame render does.
Point3 ModelToEye(const ViewGeometry& view, const Point3& model);
ProjectedPoint ProjectToScreen(const ViewGeometry& view, const Point3& model);

// The model point under client pixel (x, y) that lies `depth` in front of the
// eye. None when the scale is 0 (every model point is then at the origin).
std::optional<Point3> PointerInDepthPlane(const ViewGeometry& view, double x, double y,
                                          double depth);

// The index of the front-most position between the near and far planes whose
// projection lies within `radius` pixels of (x, y); -1 when there is none.
// Equal depths go to the lower index.
int PickNode(const ViewGeometry& view, std::span<const Point3> positions, double x, double y,
             double radius = kPickRadius);

// The pose with the same three angles whose shift and (positive) scale put
// every point inside the picture, 10 % from its edges and clear of the near
// and far planes, as large as that allows (at most 100). Points that are not
// finite are left out; none left: the pose as it is.
CameraPose FitPose(const ViewGeometry& view, std::span<const Point3> points);
