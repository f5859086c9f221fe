#include "session/Scalpel.h"

#include "session/Session.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

std::array<double, 2> ToScreen(CScalpel::Point p) {
    return {p.x, p.y};
}

} // namespace

void CScalpel::Begin(Point at) {
    m_stroke.assign(1, at);
    m_cutFrom = 0;
    m_sinceLastCut = 0.0;
}

bool CScalpel::Extend(Point at) {
    if (m_stroke.empty()) {
        return false;
    }
    const Point last = m_stroke.back();
    const double step = std::hypot(at.x - last.x, at.y - last.y);
    if (!(step > 0.0)) {
        return false; // no new piece; a pointer that rests adds nothing
    }
    m_stroke.push_back(at);
    m_sinceLastCut += step;
    return m_sinceLastCut >= kCutEveryPixels;
}

void CScalpel::End() {
    m_stroke.clear();
    m_cutFrom = 0;
    m_sinceLastCut = 0.0;
}

std::int64_t CScalpel::Cut(CSession& session, std::span<const Point> onScreen) {
    if (!HasUncutPieces()) {
        return 0;
    }
    std::vector<std::array<double, 2>> nodes;
    nodes.reserve(onScreen.size());
    for (const Point& p : onScreen) {
        nodes.push_back(ToScreen(p));
    }
    std::vector<std::array<double, 2>> pieces;
    pieces.reserve(m_stroke.size() - m_cutFrom);
    for (std::size_t i = m_cutFrom; i < m_stroke.size(); ++i) {
        pieces.push_back(ToScreen(m_stroke[i]));
    }
    // The next pieces start at this cut's last point: the crossing rule counts
    // a stroke's end points, so the joint leaves no gap.
    m_cutFrom = m_stroke.size() - 1;
    m_sinceLastCut = 0.0;

    // Not done when the positions are of another mesh (replaced under the stroke).
    return session.Submit(command::CutStroke{std::move(nodes), std::move(pieces)}).removed;
}
