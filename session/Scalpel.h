#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSession;

// The scalpel: a stroke drawn on the screen that removes, through the whole
// depth of the body, every spring whose drawn line crosses it. The stroke
// cuts as it grows, each time it has grown by kCutEveryPixels, and once more
// when it ends; each cut takes only the pieces drawn since the last one.
// Window thread; each cut is a command of the session.
class CScalpel {
public:
    // Client pixels, from the top-left corner.
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };

    // How far (pixels, along the stroke) the stroke grows between two cuts.
    static constexpr double kCutEveryPixels = 4.0;

    // Starts a stroke at `at`; an earlier stroke is dropped.
    void Begin(Point at);
    // Adds the pointer's point; true when the stroke has grown enough to cut.
    bool Extend(Point at);
    // Ends the stroke; Stroke() is empty again.
    void End();
    bool IsCutting() const { return !m_stroke.empty(); }
    const std::vector<Point>& Stroke() const { return m_stroke; }
    // True when points have been added since the last cut.
    bool HasUncutPieces() const { return m_stroke.size() > m_cutFrom + 1; }

    // Removes the springs of the session's mesh that the pieces since the last
    // cut cross, `onScreen` giving each node's drawn position by node index
    // (NaN for a node that is not on the screen; nothing is cut when their
    // number is not the mesh's). Marks the picture when any
    // went; returns how many did. Submits a command::CutStroke.
    std::int64_t Cut(CSession& session, std::span<const Point> onScreen);

private:
    std::vector<Point> m_stroke;
    std::size_t m_cutFrom = 0;   // the first point of the pieces not yet cut
    double m_sinceLastCut = 0.0; // stroke length drawn since, pixels
};
