// The history in the window: the Zeitleiste marks each interaction, its
// handle dragged takes the world to that pass and shows it, and the run goes
// on from where it is let go; "Lektion abspielen…" plays a lesson pausing
// before each interaction and ends in the state gelvora-sim --replay saves.
#include "AppTestSupport.h"
#include "app/LessonPlayer.h"
#include "app/frame/TimelineDock.h"
#include "app/frame/TimelineSlider.h"
#include "session/Session.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <vector>

using namespace apptest;

namespace {

constexpr int kPatienceMs = 10000;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Steps(CGelvoraView& view, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        view.OnSingleStep();
    }
}

} // namespace

class HistoryWindowTest : public AppWindowTest {
    Q_OBJECT

private slots:
    void init() { BeginDialogs(); }
    void cleanup() { EndApp(); }

    void TheTimelineMarksInteractionsAndTakesTheWorldWhereItsHandleIs() {
        Start({QStringLiteral("--lattice"), QStringLiteral("5"), QStringLiteral("5"),
               QStringLiteral("5")});
        CSession& session = View()->Session();
        Steps(*View(), 10);
        QVERIFY(session.TogglePin(7));
        Steps(*View(), 5);
        const std::vector<CSession::Point3> atFifteen = session.NodePositions();
        Steps(*View(), 5);
        session.Submit(command::SetNodeForce{60, {0.0f, 0.4f, 0.1f}});
        Steps(*View(), 10);
        const std::vector<CSession::Point3> atThirty = session.NodePositions();

        auto* dock = Frame()->findChild<CTimelineDock*>();
        QVERIFY(dock != nullptr);
        QVERIFY(dock->isHidden()); // off until chosen
        dock->show();
        CTimelineSlider& slider = dock->Slider();
        QTRY_COMPARE_WITH_TIMEOUT(slider.Marks(), (std::vector<std::int64_t>{10, 20}), kPatienceMs);
        QVERIFY(slider.MarkX(10) < slider.MarkX(20));

        // Dragged back to pass 15: the world there, shown.
        const int drawn = View()->DrawnFrameCount();
        slider.setSliderDown(true);
        for (const int value : {25, 20, 17, 15}) {
            slider.setSliderPosition(value); // moves faster than shown: the last counts
        }
        QTRY_COMPARE_WITH_TIMEOUT(session.PassCount(), std::int64_t{15}, kPatienceMs);
        QVERIFY(session.NodePositions() == atFifteen);
        QTRY_VERIFY_WITH_TIMEOUT(View()->DrawnFrameCount() > drawn, kPatienceMs);
        slider.setSliderDown(false);

        // Forward again to the end, where the force was set: as it was.
        slider.setSliderPosition(slider.maximum());
        QTRY_COMPARE_WITH_TIMEOUT(session.PassCount(), std::int64_t{30}, kPatienceMs);
        QVERIFY(session.NodePositions() == atThirty);

        // Back before the force and on differently: its mark goes with the new gesture.
        slider.setSliderPosition(15);
        QTRY_COMPARE_WITH_TIMEOUT(session.PassCount(), std::int64_t{15}, kPatienceMs);
        Steps(*View(), 2);
        QVERIFY(session.TogglePin(3));
        QTRY_COMPARE_WITH_TIMEOUT(slider.Marks(), (std::vector<std::int64_t>{10, 17}), kPatienceMs);
        QCOMPARE(slider.maximum(), 17);
    }

    void ALessonPlaysPausingBeforeEachInteractionAndEndsAsTheRunnerDoes() {
        Start({QStringLiteral("--lattice"), QStringLiteral("5"), QStringLiteral("5"),
               QStringLiteral("5")});
        QTemporaryDir dir;
        const QString damaged =
            WriteFile(dir, QStringLiteral("damaged.lesson"), "gelvora-lesson 1\n{\"passes\": 3\n");
        QVERIFY(!View()->PlayLesson(damaged));
        QCOMPARE(m_dialogs->Seen().size(), std::size_t{1}); // refused with a message
        QVERIFY(!View()->LessonPlayer().IsPlaying());

        // A run with a pin and a force, frames drawn between some of its
        // passes: none before the pin, where the player shows its pause.
        CSession& session = View()->Session();
        for (int pass = 0; pass < 6; ++pass) {
            session.RunPass();
        }
        QVERIFY(session.TogglePin(7));
        Steps(*View(), 5);
        session.Submit(command::SetNodeForce{60, {0.0f, 0.4f, 0.1f}});
        Steps(*View(), 8);
        const QString lesson = dir.filePath(QStringLiteral("run.lesson"));
        QCOMPARE(View()->SaveLesson(lesson), QString());

        View()->SetPropagationSpeed(PropagationSpeed::Maximum);
        QVERIFY(View()->PlayLesson(lesson));
        CLessonPlayer& player = View()->LessonPlayer();
        auto* next = Frame()->findChild<QPushButton*>(QStringLiteral("lessonContinue"));
        QVERIFY(next != nullptr);
        for (const std::size_t interaction : {0U, 1U}) {
            QTRY_VERIFY_WITH_TIMEOUT(player.IsPaused(), kPatienceMs);
            QCOMPARE(player.PausedBefore(), std::optional<std::size_t>(interaction));
            QCOMPARE(session.PassCount() - session.History().startPasses,
                     std::int64_t{interaction == 0 ? 6 : 11});
            QVERIFY(next->isEnabled());
            QTest::qWait(50); // paused: nothing runs on
            QCOMPARE(player.PausedBefore(), std::optional<std::size_t>(interaction));
            next->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), kPatienceMs);
        QTest::qWait(50); // frames drawn after the end leave the state as it is
        QCOMPARE(session.History().markPasses.size(), std::size_t{2}); // its gestures, to undo

        const QString windowState = dir.filePath(QStringLiteral("window.vtu"));
        QCOMPARE(View()->SaveStateNow(windowState), QString());
        const QString replayed = dir.filePath(QStringLiteral("replayed.vtu"));
        QProcess sim;
        sim.start(QStringLiteral(GELVORA_SIM),
                  {QStringLiteral("--replay"), lesson, QStringLiteral("--save-state"), replayed,
                   QStringLiteral("--out"), QStringLiteral("/dev/null")});
        QVERIFY(sim.waitForFinished(60000));
        QCOMPARE(sim.exitCode(), 0);
        const QByteArray bytes = FileBytes(windowState);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes == FileBytes(replayed));
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "HistoryWindowTest.moc"
