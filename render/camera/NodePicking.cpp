#include "render/camera/NodePicking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// What FitPose keeps free: of the picture's half width and height, and before the planes.
constexpr double kFitExtent = 0.9;
constexpr double kFitDepthMargin = 0.05;
constexpr double kFitLargestScale = 100.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

double FocalFactor() {
    return 1.0 / std::tan(Radians(kFieldOfView / 2.0));
}

double Aspect(const ViewGeometry& view) {
    return view.height > 0.0 ? view.width / view.height : 1.0;
}

// Rotation by `degrees` about axis a (0 x, 1 y, 2 z), right-handed as glRotatef.
Point3 Rotate(const Point3& p, int axis, double degrees) {
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    Point3 r = p;
    r[u] = c * p[u] - s * p[v];
    r[v] = s * p[u] + c * p[v];
    return r;
}

// The camera's turn alone: about z, then x, then y.
Point3 Turn(const CameraPose& pose, const Point3& p) {
    return Rotate(Rotate(Rotate(p, 2, pose.angleZ), 0, pose.angleX), 1, pose.angleY);
}

Point3 Unturn(const CameraPose& pose, const Point3& p) {
    return Rotate(Rotate(Rotate(p, 1, -pose.angleY), 0, -pose.angleX), 2, -pose.angleZ);
}

// Normalised device x and y of an eye-space point in front of the eye.
std::array<double, 2> DeviceXY(const ViewGeometry& view, const Point3& eye) {
    const double depth = -eye[2];
    const double f = FocalFactor();
    return {f / Aspect(view) * eye[0] / depth, f * eye[1] / depth};
}

} // namespace

Point3 ModelToEye(const ViewGeometry& view, const Point3& model) {
    const Point3 turned = Turn(view.pose, model);
    const double s = view.pose.scale;
    return {-view.pose.shiftX + s * turned[0], view.pose.shiftY + s * turned[1],
            -view.distance + s * turned[2]};
}

ProjectedPoint ProjectToScreen(const ViewGeometry& view, const Point3& model) {
    const Point3 eye = ModelToEye(view, model);
    const auto [nx, ny] = DeviceXY(view, eye);
    return {(nx + 1.0) / 2.0 * view.width, (1.0 - ny) / 2.0 * view.height, -eye[2]};
}

std::optional<Point3> PointerInDepthPlane(const ViewGeometry& view, double x, double y,
                                          double depth) {
    const double s = view.pose.scale;
    if (s == 0.0) {
        return std::nullopt;
    }
    const double nx = 2.0 * x / view.width - 1.0;
    const double ny = 1.0 - 2.0 * y / view.height;
    const double f = FocalFactor();
    const Point3 eye{nx * Aspect(view) * depth / f, ny * depth / f, -depth};
    const Point3 turned{(eye[0] + view.pose.shiftX) / s, (eye[1] - view.pose.shiftY) / s,
                        (eye[2] + view.distance) / s};
    return Unturn(view.pose, turned);
}

int PickNode(const ViewGeometry& view, std::span<const Point3> positions, double x, double y,
             double radius) {
    int best = -1;
    double bestDepth = std::numeric_limits<double>::infinity();
    for (std::size_t n = 0; n < positions.size(); ++n) {
        const ProjectedPoint seen = ProjectToScreen(view, positions[n]);
        if (!(seen.depth >= kNearPlane && seen.depth <= kFarPlane)) {
            continue; // clipped: not in the picture
        }
        if (std::hypot(seen.x - x, seen.y - y) <= radius && seen.depth < bestDepth) {
            best = static_cast<int>(n);
            bestDepth = seen.depth;
        }
    }
    return best;
}

CameraPose FitPose(const ViewGeometry& view, std::span<const Point3> points) {
    // Centred on the middle of the turned points' box, at scale s a turned
    // point q sits at eye (s (qx - cx), s (qy - cy), s qz - distance). A
    // larger s only pushes the points outwards, so the largest s that fits is
    // found by halving.
    std::vector<Point3> turned;
    turned.reserve(points.size());
    Point3 low;
    Point3 high;
    low.fill(std::numeric_limits<double>::infinity());
    high.fill(-std::numeric_limits<double>::infinity());
    for (const Point3& p : points) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            continue; // a node of a blown-up mesh has no place to be shown at
        }
        const Point3& q = turned.emplace_back(Turn(view.pose, p));
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], q[i]);
            high[i] = std::max(high[i], q[i]);
        }
    }
    if (turned.empty()) {
        return view.pose;
    }
    const double centreX = (low[0] + high[0]) / 2.0;
    const double centreY = (low[1] + high[1]) / 2.0;
    const double f = FocalFactor();
    const double aspect = Aspect(view);
    const auto fits = [&](double s) {
        for (const Point3& q : turned) {
            const double depth = view.distance - s * q[2];
            if (depth < kNearPlane + kFitDepthMargin || depth > kFarPlane - kFitDepthMargin) {
                return false;
            }
            if (std::abs(f / aspect * s * (q[0] - centreX) / depth) > kFitExtent ||
                std::abs(f * s * (q[1] - centreY) / depth) > kFitExtent) {
                return false;
            }
        }
        return true;
    };
    double fitting = 0.0;
    double failing = kFitLargestScale;
    if (fits(failing)) {
        fitting = failing;
    } else {
        for (int i = 0; i < 60; ++i) {
            const double middle = (fitting + failing) / 2.0;
            (fits(middle) ? fitting : failing) = middle;
        }
    }
    CameraPose pose = view.pose;
    pose.scale = static_cast<float>(fitting);
    pose.shiftX = static_cast<float>(fitting * centreX);
    pose.shiftY = static_cast<float>(-fitting * centreY);
    return pose;
}
