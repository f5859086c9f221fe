/*
 * Replays a lesson on the window thread, driven by a timer that is armed anew for each slice of
 * work. Start stops the worker, builds the replay and arms the timer; OnTimer then steps until a
 * frame is due, a gesture lies ahead or the lesson ends. A pause leaves the timer unarmed until
 * Continue. `m_play` exists only while a lesson is in progress, but the hold on the visited flags
 * outlasts it until End.
 */
#include "app/LessonPlayer.h"

#include "app/GelvoraView.h"
#include "app/language/KeepTranslated.h"
#include "session/Session.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <chrono>
#include <utility>

namespace {

// Unpaced, the passes run this long between two frames.
constexpr qint64 kUnpacedSliceMs = 30;

} // namespace

CLessonPlayer::CLessonPlayer(CGelvoraView& view) : m_view(view) {
    // Single shot, so the next timeout is set only after a slice has done its work, and slow
    // passes cannot pile up timeouts.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CLessonPlayer::OnTimer);
}

CLessonPlayer::~CLessonPlayer() {
    End();
}

void CLessonPlayer::Start(Lesson lesson, double factor) {
    End();
    m_view.StopWorker();
    m_view.EndInteractions();
    m_lesson = std::move(lesson);
    CSession& session = m_view.Session();
    // `m_holdsFrames` records this switch, so that End turns it back once, however often it is
    // called.
    session.SetFramesClearVisited(false);
    m_holdsFrames = true;
    m_play = std::make_unique<CLessonPlay>(session, m_lesson, HistorySettings{});
    m_view.SetNodeSize(m_lesson.start.nodeSize);
    m_view.FitCamera();
    m_continued.reset();
    m_pausedBefore.reset();
    m_finished = false;
    // The bar is built once and reused by later lessons. A view outside a main window plays
    // without one, which ShowState allows for.
    if (auto* frame = qobject_cast<QMainWindow*>(m_view.window()); frame && !m_bar) {
        m_bar = new QWidget(frame->statusBar());
        auto* layout = new QHBoxLayout(m_bar);
        layout->setContentsMargins(0, 0, 0, 0);
        m_label = new QLabel(m_bar);
        m_continue = new QPushButton(m_bar);
        m_continue->setObjectName(QStringLiteral("lessonContinue"));
        KeepTranslated(*m_bar, [this] {
            m_continue->setText(tr("&Weiter"));
            ShowState();
        });
        connect(m_continue, &QPushButton::clicked, this, &CLessonPlayer::Continue);
        layout->addWidget(m_label);
        layout->addWidget(m_continue);
        frame->statusBar()->addPermanentWidget(m_bar);
    }
    SetPace(factor);
    ShowState();
    m_view.RequestRedraw();
    Schedule(true);
}

void CLessonPlayer::SetPace(double factor) {
    m_factor = factor;
    m_pacer.Restart(factor, CPacer::Clock::now());
}

void CLessonPlayer::Continue() {
    if (!m_pausedBefore) {
        return;
    }
    // Remembers which gesture was let through: after a pause before gesture 2, OnTimer passes 2
    // and stops again at 3.
    m_continued = m_pausedBefore;
    m_pausedBefore.reset();
    m_pacer.Restart(m_factor, CPacer::Clock::now()); // the pause is no backlog
    ShowState();
    Schedule(true);
}

void CLessonPlayer::End() {
    m_timer.stop();
    m_play.reset();
    m_pausedBefore.reset();
    if (m_holdsFrames) {
        m_view.Session().SetFramesClearVisited(true);
        m_holdsFrames = false;
    }
    if (m_bar) {
        m_bar->hide();
    }
}

void CLessonPlayer::Finish() {
    // The frames still leave the visited flags until the next command: the
    // world stays in the replay's state until someone acts on it.
    m_timer.stop();
    m_play.reset();
    m_finished = true;
    ShowState();
}

void CLessonPlayer::Schedule(bool now) {
    if (now) {
        // A zero timeout still goes through the event loop, so input and repaints get their turn
        // between slices.
        m_timer.start(0);
        return;
    }
    // The time increment is read afresh for each pass. A wait of 3.2 ms becomes a timeout of 4 ms.
    const auto wait =
        m_pacer.AfterPass(m_view.Session().CurrentParameters().timeIncrement, CPacer::Clock::now());
    // Rounded up: a pass never comes before its simulated time is due.
    m_timer.start(int(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

void CLessonPlayer::OnTimer() {
    if (!m_play || m_pausedBefore) {
        return;
    }
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        // Asked before each step, so that the pause comes while the gesture is not yet applied.
        if (const std::optional<std::size_t> ahead = m_play->GestureAhead();
            ahead && ahead != m_continued) {
            m_pausedBefore = ahead;
            ShowState();
            m_view.RequestRedraw();
            return;
        }
        const std::int64_t passes = m_play->Passes();
        if (!m_play->Step()) {
            // The replay is gone before the signal goes out: a slot of Finished sees IsPlaying()
            // false and can start another lesson.
            Finish();
            m_view.RequestRedraw();
            emit Finished();
            return;
        }
        if (m_play->Passes() == passes) {
            continue; // a command: the pass it came before runs next
        }
        if (m_factor > 0.0) {
            m_view.RequestRedraw();
            Schedule(false);
            return;
        }
        // Checked only after a whole pass, so a slice makes progress even when one pass takes
        // longer than the limit. Passes of 8 ms run four to a frame: 24 ms is still below 30, 32
        // ms is not.
        if (slice.elapsed() >= kUnpacedSliceMs) {
            m_view.RequestRedraw();
            Schedule(true);
            return;
        }
    }
}

void CLessonPlayer::ShowState() {
    if (!m_bar || (!m_bar->isVisible() && !m_play)) {
        return; // nothing played or ended: the bar stays hidden
    }
    m_bar->show();
    const auto count = qsizetype(m_lesson.gestures.size());
    if (m_finished) {
        m_label->setText(tr("Lektion zu Ende"));
    } else if (m_pausedBefore) {
        // Gestures count from 0 but are shown from 1: a pause before index 0 of 5 reads "vor
        // Eingriff 1 von 5".
        m_label->setText(
            tr("Lektion: vor Eingriff %1 von %2").arg(qsizetype(*m_pausedBefore) + 1).arg(count));
    } else {
        m_label->setText(tr("Lektion läuft (%1 Eingriffe)").arg(count));
    }
    m_continue->setEnabled(m_pausedBefore.has_value());
}
