/*
 * Shows the session's history on a slider and turns moves of the slider into jumps of the session.
 * Refresh carries data from the session to slider and label, on a timer while the dock is visible.
 * Ask and ShowAskedPass carry a chosen pass the other way. Both directions share `m_asked`: while
 * it holds a pass, Refresh leaves the handle alone.
 */
#include "app/frame/TimelineDock.h"

#include "app/frame/TimelineSlider.h"
#include "app/language/KeepTranslated.h"
#include "render/view/SceneView.h"
#include "session/Session.h"
#include "session/worker/PropagationControl.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kRefreshMs = 250;

} // namespace

CTimelineDock::CTimelineDock(CSession& session, CSceneView& view, CPropagationControl& worker,
                             QWidget* parent)
    : QDockWidget(tr("Zeitleiste"), parent), m_session(session), m_view(view), m_worker(worker) {
    setObjectName(QStringLiteral("timeline"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_slider = new CTimelineSlider(content);
    m_label = new QLabel(content);
    layout->addWidget(m_slider);
    layout->addWidget(m_label);
    setWidget(content);
    // CTimelineSlider::Show blocks signals, so the updates made by Refresh do not come back here
    // as requests.
    connect(m_slider, &QSlider::valueChanged, this, &CTimelineDock::Ask);
    connect(m_slider, &QSlider::sliderPressed, this, [this] {
        // Read before the worker is stopped, as the release has to know whether there is a run to
        // resume.
        m_resume = m_worker.IsRunning();
        if (m_resume) {
            m_worker.StopPropagation();
        }
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // Goes to the last pass at once instead of waiting for the queued call, so the worker
        // resumes from there. The queued call then finds `m_asked` empty and returns.
        ShowAskedPass();
        if (m_resume) {
            m_worker.StartPropagation();
        }
        m_resume = false;
    });
    connect(&m_refresh, &QTimer::timeout, this, &CTimelineDock::Refresh);
    // Registered without an immediate run: the title is already set, and the first Refresh waits
    // until the dock is visible.
    OnLanguageChange(*this, [this] {
        setWindowTitle(tr("Zeitleiste"));
        Refresh();
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            Refresh();
            m_refresh.start(kRefreshMs);
        } else {
            m_refresh.stop();
        }
    });
}

// Keeps only the newest pass. If values for passes 10, 11 and 12 arrive before the event loop gets
// to the timer, the first schedules the call, the others overwrite `m_asked`, and the session goes
// to 12 only.
void CTimelineDock::Ask(int value) {
    const bool pending = m_asked.has_value();
    m_asked = m_slider->PassAt(value);
    if (!pending) {
        // After the moves already in: one rebuild for all of them.
        QTimer::singleShot(0, this, &CTimelineDock::ShowAskedPass);
    }
}

void CTimelineDock::ShowAskedPass() {
    if (!m_asked) {
        return;
    }
    const std::int64_t pass = *m_asked;
    // Cleared before the Refresh below, which would otherwise not move the handle.
    m_asked.reset();
    if (m_session.GoTo(pass)) {
        m_view.RequestRedraw();
    }
    Refresh();
}

void CTimelineDock::Refresh() {
    const CSession::HistoryInfo info = m_session.History();
    m_slider->setEnabled(info.enabled);
    // The larger of the two, so that the current pass always lies within the slider's range.
    const std::int64_t last = std::max(info.endPasses, info.passes);
    if (!m_slider->isSliderDown() && !m_asked) {
        m_slider->Show(info.startPasses, last, info.passes, info.markPasses);
    }
    // With a start of 100, a current pass of 150 and an end of 300, the label reads pass 50 of
    // 200.
    m_label->setText(
        tr("Zeit %1 s, Durchgang %2 von %3, %4 Eingriffe")
            .arg(double(info.time), 0, 'f', 2)
            .arg(info.passes - info.startPasses) // counted from where the history began
            .arg(last - info.startPasses)
            .arg(info.markPasses.size()));
}

CTimelineDock* AddTimelineDock(QMainWindow& frame, CSession& session, CSceneView& view,
                               CPropagationControl& worker) {
    auto* dock = new CTimelineDock(session, view, worker, &frame);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    // Without a menu of this object name the dock is still made and returned, just without an
    // entry here.
    if (auto* menu = frame.findChild<QMenu*>(QStringLiteral("editMenu"))) {
        menu->addSeparator();
        menu->addAction(dock->toggleViewAction());
    }
    return dock;
}
