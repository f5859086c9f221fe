#pragma once

#include <QSlider>
#include <cstdint>
#include <vector>

// The timeline's slider: a horizontal slider over a run's passes that draws
// a mark under its groove at each interaction's pass. Passes beyond what an
// int holds are counted in steps of several (Unit).
class CTimelineSlider : public QSlider {
    Q_OBJECT
public:
    explicit CTimelineSlider(QWidget* parent);

    // The passes from `first` to `last`, the handle at `now`, marks at `marks`.
    void Show(std::int64_t first, std::int64_t last, std::int64_t now,
              std::vector<std::int64_t> marks);
    // The pass a slider value stands for.
    std::int64_t PassAt(int value) const { return m_first + std::int64_t(value) * m_unit; }
    const std::vector<std::int64_t>& Marks() const { return m_marks; }
    // The mark's x in the slider's pixels.
    int MarkX(std::int64_t pass) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ValueOf(std::int64_t pass) const { return int((pass - m_first) / m_unit); }

    std::int64_t m_first = 0;
    std::int64_t m_unit = 1; // passes per slider step
    std::vector<std::int64_t> m_marks;
};
