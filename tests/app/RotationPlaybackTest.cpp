// The Rotation demonstration at a paced speed: played over wall time with the
// window answering, the same passes and final state as at once (the headless
// demonstration, bit for bit), and ended cleanly by another command or by
// closing the window.
#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraView.h"
#include "app/frame/MainFrame.h"
#include "network/Spring.h"
#include "res/CommandIds.h"
#include "session/scenes/Demonstrations.h"
#include "tests/session/HeadlessDemoHost.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <bit>
#include <cstdint>

using namespace apptest;

namespace {

constexpr int kPatienceMs = 15000;

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Every float of the node state the step reads or writes, and each node's springs.
bool SameBits(const CMesh& a, const CMesh& b, QString& where) {
    if (a.m_nodeCount != b.m_nodeCount) {
        where = QStringLiteral("node count");
        return false;
    }
    for (int n = 0; n < a.m_nodeCount; ++n) {
        const CNode& x = a.Nodes()[n];
        const CNode& y = b.Nodes()[n];
        const std::pair<const CVectorView*, const CVectorView*> vectors[] = {
            {&x.m_position, &y.m_position},           {&x.m_velocity, &y.m_velocity},
            {&x.m_savedPosition, &y.m_savedPosition}, {&x.m_savedVelocity, &y.m_savedVelocity},
            {&x.m_acceleration, &y.m_acceleration},   {&x.m_totalForce, &y.m_totalForce},
            {&x.m_externalForce, &y.m_externalForce}};
        for (const auto& [u, v] : vectors) {
            for (int axis = 0; axis < 3; ++axis) {
                if (Bits((*u)[axis]) != Bits((*v)[axis])) {
                    where = QStringLiteral("node %1").arg(n);
                    return false;
                }
            }
        }
        if (Bits(x.m_lastForceMagnitude) != Bits(y.m_lastForceMagnitude) ||
            x.m_springs.size() != y.m_springs.size()) {
            where = QStringLiteral("node %1").arg(n);
            return false;
        }
        for (std::size_t s = 0; s < x.m_springs.size(); ++s) {
            for (int axis = 0; axis < 3; ++axis) {
                if (Bits(x.m_springs[s]->m_force[axis]) != Bits(y.m_springs[s]->m_force[axis])) {
                    where = QStringLiteral("spring %1 of node %2").arg(s).arg(n);
                    return false;
                }
            }
        }
    }
    return true;
}

bool HasNoForce(const CNode& node) {
    return node.m_externalForce[0] == 0.0f && node.m_externalForce[1] == 0.0f &&
           node.m_externalForce[2] == 0.0f;
}

} // namespace

class RotationPlaybackTest : public AppWindowTest {
    Q_OBJECT

private slots:
    void init() {
        BeginDialogs();
        Start();
    }

    void cleanup() { EndApp(); }

    void pacedPlaybackEndsInTheStateOfTheImmediateOne() {
        HeadlessDemoHost reference;
        RunRotationDemo(reference);

        Frame()->OnCommand(res::ID_SPEED_SIXTEEN); // 7 s of simulated time in about 0.44 s
        QElapsedTimer wall;
        wall.start();
        Frame()->OnCommand(res::ID_DEMO_ROTATION);
        QVERIFY(View()->IsRotationPlaying());
        QVERIFY(View()->Session().SimulationTime() <
                1.0f); // the command returned before the passes ran

        // The window answers in between: a queued call runs while it plays.
        bool answered = false;
        QTimer::singleShot(0, View(), [&] { answered = View()->IsRotationPlaying(); });
        QVERIFY(QTest::qWaitFor([&] { return !View()->IsRotationPlaying(); }, kPatienceMs));
        QVERIFY(answered);
        // Never ahead of the pace: 70 increments of 0.1 s at 16 times real time.
        QVERIFY2(wall.elapsed() >= 7000 / 16 - 100, qPrintable(QString::number(wall.elapsed())));

        QCOMPARE(Bits(View()->Session().SimulationTime()), Bits(reference.SimulationTime()));
        QString where;
        QVERIFY2(SameBits(*View()->Session().Mesh(), *reference.Mesh(), where), qPrintable(where));
        QCOMPARE(View()->m_floorList, -1);
        QVERIFY(!View()->IsRunning());
    }

    void anotherCommandEndsItAfterThePassRun() {
        Frame()->OnCommand(res::ID_SPEED_REALTIME);
        QElapsedTimer wall;
        wall.start();
        Frame()->OnCommand(res::ID_DEMO_ROTATION);
        QTest::qWait(400);
        QVERIFY(View()->IsRotationPlaying());
        const float played = View()->Session().SimulationTime();
        // Echtzeit: about one pass of 0.1 s per 0.1 s of wall time, never ahead.
        QVERIFY2(played > 0.05f && played <= wall.elapsed() / 1000.0f + 0.1f,
                 qPrintable(QString::number(played)));

        Frame()->OnCommand(res::ID_STOP);
        QVERIFY(!View()->IsRotationPlaying());
        const float stoppedAt = View()->Session().SimulationTime();
        QVERIFY(HasNoForce(View()->Session().Mesh()->Nodes()[0]));
        QVERIFY(HasNoForce(View()->Session().Mesh()->Nodes()[26]));
        QTest::qWait(300);
        QCOMPARE(View()->Session().SimulationTime(), stoppedAt); // no pass after the end
        QVERIFY(!View()->IsRunning());

        // Propagate during a playing Rotation ends it and then propagates.
        Frame()->OnCommand(res::ID_DEMO_ROTATION);
        QVERIFY(View()->IsRotationPlaying());
        Frame()->OnCommand(res::ID_PROPAGATE);
        QVERIFY(!View()->IsRotationPlaying());
        QVERIFY(View()->IsRunning());
        View()->StopWorker();
    }

    void aSpeedChoiceOnlyChangesThePace() {
        Frame()->OnCommand(res::ID_SPEED_QUARTER);
        Frame()->OnCommand(res::ID_DEMO_ROTATION);
        QTest::qWait(200);
        QVERIFY(View()->IsRotationPlaying());
        Frame()->OnCommand(res::ID_SPEED_MAXIMUM); // the rest at once
        QVERIFY(!View()->IsRotationPlaying());
        HeadlessDemoHost reference;
        RunRotationDemo(reference);
        QString where;
        QVERIFY2(SameBits(*View()->Session().Mesh(), *reference.Mesh(), where), qPrintable(where));
    }

    void closingTheWindowEndsItCleanly() {
        Frame()->OnCommand(res::ID_SPEED_REALTIME);
        Frame()->OnCommand(res::ID_DEMO_ROTATION);
        QTest::qWait(250);
        QVERIFY(View()->IsRotationPlaying());
        QVERIFY(Frame()->close());
        QVERIFY(!View()->IsRotationPlaying());
        QTest::qWait(250); // no timer left to step a closed scene
        m_app->ExitInstance();
        QVERIFY(!m_app->View());
    }
};

QTEST_MAIN(RotationPlaybackTest)
#include "RotationPlaybackTest.moc"
