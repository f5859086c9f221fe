/*
 * Maps 64-bit pass numbers onto the int range of a slider and paints marks where the handle would
 * stand for them. Show sets the origin and the step size, on which the conversions in both
 * directions and the marks' positions depend.
 */
#include "app/frame/TimelineSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int kMarkHeight = 6; // pixels below the groove

} // namespace

CTimelineSlider::CTimelineSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTracking(true);
    setMinimumHeight(sizeHint().height() + kMarkHeight);
}

void CTimelineSlider::Show(std::int64_t first, std::int64_t last, std::int64_t now,
                           std::vector<std::int64_t> marks) {
    // Keeps the range from being negative, and std::clamp below needs its lower bound not above
    // its upper one.
    last = std::max(first, last);
    const std::int64_t most = std::numeric_limits<int>::max() / 2;
    m_first = first;
    // The step grows so that the slider's maximum stays within half of what an int holds. A span
    // of 3,000,000,000 passes gives 1 + 2 = 3 passes per step and a maximum of 1,000,000,000; a
    // short run keeps a step of 1.
    m_unit = 1 + (last - first) / most;
    // Without this, setRange and setValue would emit valueChanged, which listeners take for a move
    // by the user.
    const QSignalBlocker block(this);
    setRange(0, ValueOf(last));
    setValue(ValueOf(std::clamp(now, first, last)));
    if (marks != m_marks) {
        m_marks = std::move(marks);
        update();
    }
}

int CTimelineSlider::MarkX(std::int64_t pass) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's middle travels from half a handle in to half a handle before the end.
    const int span = groove.width() - handle.width();
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), ValueOf(pass), span);
}

void CTimelineSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (m_marks.empty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int bottom = height() - 1;
    for (const std::int64_t pass : m_marks) {
        const int x = MarkX(pass);
        painter.drawLine(x, bottom - kMarkHeight, x, bottom);
    }
}
