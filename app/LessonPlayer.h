#pragma once

#include "session/history/LessonFile.h"
#include "session/history/LessonReplay.h"
#include "session/worker/Pacer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <optional>

class CGelvoraView;
class QLabel;
class QPushButton;
class QWidget;

// "Lektion abspielen…": a lesson replayed in the view on the window thread
// (CLessonPlay) at a chosen pace, pausing before each interaction until
// Continue (the status bar's "Weiter"), as a teacher's prepared
// demonstration. At Maximal its passes run back to back between frames; at
// any other speed a timer keeps the simulated time at the chosen pace. The
// world ends in the state `gelvora-sim --replay` gives, bit for bit: while
// it plays, the frames drawn leave the visited flags to the lesson's
// journal, and the lesson's gestures are the history's.
class CLessonPlayer : public QObject {
    Q_OBJECT
public:
    explicit CLessonPlayer(CGelvoraView& view);
    ~CLessonPlayer() override;

    // Plays `lesson` from its start at `factor` simulated seconds per wall
    // second (0: unpaced); the worker is stopped first.
    void Start(Lesson lesson, double factor);
    bool IsPlaying() const { return m_play != nullptr; }
    // Before the interaction `PausedBefore()` (counted from 0), waiting for Continue.
    bool IsPaused() const { return m_pausedBefore.has_value(); }
    std::optional<std::size_t> PausedBefore() const { return m_pausedBefore; }
    std::size_t Interactions() const { return m_lesson.gestures.size(); }
    void Continue();
    // A new pace from now.
    void SetPace(double factor);
    // Stops where it is (any other command does): the world stays as it
    // stands and runs on as any, its frames clearing the visited flags again.
    void End();

signals:
    void Finished(); // the lesson played to its end

private:
    void OnTimer();
    void Schedule(bool now);
    void ShowState();
    // Played to the end: the status bar tells so.
    void Finish();

    CGelvoraView& m_view;
    Lesson m_lesson;
    std::unique_ptr<CLessonPlay> m_play;
    std::optional<std::size_t> m_pausedBefore;
    std::optional<std::size_t> m_continued; // the interaction let go by Continue
    bool m_finished = false;                // played to its end, the bar telling so
    bool m_holdsFrames = false;             // the session's frames leave the visited flags
    double m_factor = 0.0;
    CPacer m_pacer;
    QTimer m_timer;
    QPointer<QWidget> m_bar; // in the status bar while playing or finished (owned by it)
    QLabel* m_label = nullptr;
    QPushButton* m_continue = nullptr;
};
