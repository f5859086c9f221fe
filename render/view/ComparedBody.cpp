// CSceneView: the second body of "Vergleichen", drawn at its offset along +x,
// and the integrators' names under both bodies.

#include "render/overlay/OverlayPainter.h"
#include "render/pictures/MeshPicture.h"
#include "render/view/SceneView.h"
#include "res/Strings.h"

#include <GL/gl.h>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Below the middle of the body's box: its lowest point, centred in x and z.
// The body's box is taken over its finite positions.
Point3 AnchorUnder(const BodyFrame& body, float offset) {
    // The box starts inside out, low at plus and high at minus infinity, so the first finite
    // coordinate on an axis sets both ends.
    double low[3] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[3] = {-low[0], -low[1], -low[2]};
    for (std::size_t n = 0; n < body.NodeCount(); ++n) {
        const float* p = &body.positions[3 * n];
        for (int axis = 0; axis < 3; ++axis) {
            // Axes are tested one by one: a node whose y is not finite still widens the box in x
            // and z.
            if (std::isfinite(p[axis])) {
                low[axis] = std::min(low[axis], double(p[axis]));
                high[axis] = std::max(high[axis], double(p[axis]));
            }
        }
    }
    // Still inside out means no finite x was found; the anchor then falls back to the origin
    // shifted by the offset.
    if (!(low[0] <= high[0])) {
        return {offset, 0.0, 0.0};
    }
    // The offset moves x alone: a box from -1 to 3 with offset 5 is anchored at x = 6.
    return {0.5 * (low[0] + high[0]) + offset, low[1], 0.5 * (low[2] + high[2])};
}

} // namespace

std::array<std::optional<QRect>, 2> PlaceLabelsApart(std::array<std::optional<QRect>, 2> cells,
                                                     int width, int height) {
    // Each kept inside the frame; the second moved below the first where they meet.
    const auto inside = [width, height](QRect cell) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow; a cell wider than the frame starts at 0. In a frame 100 wide, a cell 30 wide at
        // 90 moves to 70.
        cell.moveLeft(std::clamp(cell.left(), 0, std::max(0, width - cell.width())));
        cell.moveTop(std::clamp(cell.top(), 0, std::max(0, height - cell.height())));
        return cell;
    };
    for (std::optional<QRect>& cell : cells) {
        if (cell) {
            cell = inside(*cell);
        }
    }
    if (cells[0] && cells[1] && cells[0]->intersects(*cells[1])) {
        QRect moved = *cells[1];
        // QRect::bottom() is the last row inside the cell, so adding 3 leaves two free rows
        // between the labels.
        moved.moveTop(cells[0]->bottom() + 3);
        // With a height of 100 and both cells 20 high, a first cell in rows 80 to 99 would put the
        // second at 102 to 121, so it goes above instead, to rows 58 to 77. The final clamp has
        // the last word: staying in the frame counts for more than staying apart.
        if (moved.bottom() >= height) {
            moved.moveBottom(cells[0]->top() - 3);
        }
        cells[1] = inside(moved);
    }
    return cells;
}

std::vector<Point3> CSceneView::DrawnComparison() const {
    std::vector<Point3> points;
    if (!m_frame.comparison) {
        return points;
    }
    // What is drawn: a stopped body's last finite state, the copy at its offset.
    const auto add = [&points](const BodyFrame& body, double offset) {
        for (std::size_t n = 0; n < body.NodeCount(); ++n) {
            const float* p = &body.positions[3 * n];
            // A node with one coordinate that is not finite is dropped whole, unlike in
            // AnchorUnder, which judges each axis alone.
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) {
                points.push_back({p[0] + offset, p[1], p[2]});
            }
        }
    };
    add(m_frame.body, 0.0);
    add(m_frame.compared, m_frame.comparison->offset);
    return points;
}

QString CSceneView::ComparedLabel(Integrator integrator, bool stopped) const {
    // A string view need not end in a null character, so its length is passed on explicitly.
    const std::string_view code = IntegratorName(integrator);
    const QString name = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    return stopped ? res::QtString(res::IDS_COMPARED_STOPPED).arg(name) : name;
}

void CSceneView::TakeComparedPicture() {
    // Reset first, so that the early return below leaves no frame behind; DrawComparedBody and
    // DrawComparedLabels both draw nothing without one.
    m_comparedFrame.reset();
    // Built before the checks, so a compared body without a picture also clears what the previous
    // one left in m_comparedPicture.
    m_comparedPicture.BuildDisplayLists(m_frame.compared, m_nodeSize);
    const std::optional<WorldFrame::Comparison>& info = m_frame.comparison;
    if (!m_comparedPicture.Pictured() || !m_frame.body.pictured || !info) {
        return;
    }
    // Must follow the build, since the strain colours are computed from the positions it stored.
    m_comparedPicture.RefreshStrain(m_strainColours);
    if (m_drawMode != DrawMode::Mesh) {
        m_comparedPicture.RefreshSurface(m_frame.compared, m_strainColours);
    }
    // Index 0 is the main body with integrator A, index 1 the compared body with B. The second
    // anchor already contains the offset, because labels are projected without the translation
    // DrawComparedBody applies.
    m_comparedFrame = ComparedFrame{
        info->offset,
        {AnchorUnder(m_frame.body, 0.0f), AnchorUnder(m_frame.compared, info->offset)},
        {ComparedLabel(info->integratorA, info->stoppedA),
         ComparedLabel(info->integratorB, info->stoppedB)}};
    if (info->materials) { // across materials, each body names its own
        for (std::size_t b = 0; b < 2; ++b) {
            m_comparedFrame->labels[b] +=
                QStringLiteral(" · ") +
                res::QtString((*info->materials)[b] == fem::MaterialKind::Elastic
                                  ? res::IDS_MATERIAL_ELASTIC
                                  : res::IDS_MATERIAL_SPRINGS);
        }
    }
}

void CSceneView::DrawComparedBody(DrawMode mode) const {
    if (!m_comparedFrame || !m_comparedPicture.Pictured()) {
        return;
    }
    const CMeshPicture* picture = &m_comparedPicture;
    // The picture's positions carry no offset, so the shift is made here by the matrix and undone
    // by the pop.
    glPushMatrix();
    glTranslatef(m_comparedFrame->offset, 0.0f, 0.0f);
    // In the body's mode, lit and textured as the body is.
    const bool surface = mode != DrawMode::Mesh && picture->Surface().TriangleCount() != 0;
    // When the surface has no triangles, the markers and springs are drawn even in a surface mode,
    // so the body does not vanish.
    if (surface) {
        picture->DrawSurface(mode == DrawMode::MeshAndSurface);
        picture->DrawOverlays();
    } else {
        picture->Draw();
        if (picture->Textured()) {
            picture->DrawTexturedSurface();
        }
    }
    glPopMatrix();
}

void CSceneView::DrawComparedLabels() {
    if (!m_comparedFrame) {
        return;
    }
    // Projected points are scaled by this ratio to match label images and frame size in device
    // pixels: at 1.5, a widget 800 wide is 1200 here.
    const qreal ratio = devicePixelRatioF();
    const int width = static_cast<int>(this->width() * ratio);
    const int height = static_cast<int>(this->height() * ratio);
    const ViewGeometry view = Geometry();
    std::array<std::optional<QRect>, 2> cells;
    std::array<QImage, 2> images;
    for (std::size_t b = 0; b < 2; ++b) {
        const ProjectedPoint at = ProjectToScreen(view, m_comparedFrame->anchors[b]);
        // A body out of sight (blown up far away) has no place for its name.
        if (!(at.x >= 0.0 && at.x <= view.width && at.y >= 0.0 && at.y <= view.height)) {
            continue;
        }
        images[b] = TextCellImage(m_comparedFrame->labels[b], font(), ratio);
        // Centred below the body, a few pixels clear of it.
        cells[b] =
            QRect(static_cast<int>(at.x * ratio) - images[b].width() / 2,
                  static_cast<int>((at.y + 6.0) * ratio), images[b].width(), images[b].height());
    }
    const std::array<std::optional<QRect>, 2> placed = PlaceLabelsApart(cells, width, height);
    for (std::size_t b = 0; b < 2; ++b) {
        // A placed cell exists just where an image was made above, so an empty image is not drawn.
        if (placed[b]) {
            DrawImageAt(images[b], placed[b]->x(), placed[b]->y(), width, height);
        }
    }
}
