// The history in the window: the Zeitleiste marks each interaction, its
// handle dragged takes the world to that pass and shows it, and the run goes
// on from where it is let go.
#include "AppTestSupport.h"
#include "app/frame/TimelineDock.h"
#include "app/frame/TimelineSlider.h"
#include "session/Session.h"

#include <QSignalSpy>
#include <QTest>
#include <vector>

using namespace apptest;

namespace {

constexpr int kPatienceMs = 10000;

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
};

QTEST_MAIN(HistoryWindowTest)
#include "HistoryWindowTest.moc"
