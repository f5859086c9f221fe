// The propagation worker of the real view: one worker, passes that never
// overlap, the time as a single-precision sum, the floor in every pass, and
// every way of replacing the mesh or closing the window stopping it first.
#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/frame/MainFrame.h"
#include "session/commands/EditParameters.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <system_error>

using namespace apptest;

namespace {

// Only a failing wait lasts this long: qWaitFor returns as soon as its condition holds.
constexpr int kPatienceMs = 10000;

// The real view, with counters around the worker's pass and thread start.
class ProbeView : public CGelvoraView {
public:
    // Back to back unless a test chooses a paced speed.
    ProbeView() { SetPropagationSpeed(PropagationSpeed::Maximum); }
    // The worker calls this class's overrides and counters, so it must end here; by the time the
    // base destructor runs, the counters are gone and virtual calls no longer reach ProbeView.
    ~ProbeView() override { StopWorker(); }

    // Atomic because the worker changes the pass counters while the window thread reads them.
    // Nothing resets them between runs, so they count from the view's construction.
    std::atomic<int> passes{0};
    std::atomic<int> launches{0};
    std::atomic<int> inPass{0};
    std::atomic<int> mostInPass{0};
    std::atomic<int> stopAfter{0}; // > 0: the worker clears the flag itself after this many passes
    int paintEvents = 0;           // Qt's repaints of the widget (window thread)
    bool failLaunch = false;
    bool failLattice = false;

    // Takes the mesh mutex, so a test may ask for the time while the worker is running.
    float Time() {
        std::lock_guard lock(Session().MeshMutex());
        return Session().SimulationTime();
    }

protected:
    // Wraps the real pass between two counts of inPass. Two overlapping workers would make `now` 2
    // in one of them, and mostInPass keeps that peak after both have left.
    CPropagationControl::PassResult PropagationPass() override {
        const int now = ++inPass;
        int most = mostInPass.load();
        // A failed exchange reloads `most`, so the loop ends once the stored peak is at least
        // `now`, even if another thread raised it in between.
        while (now > most && !mostInPass.compare_exchange_weak(most, now)) {
        }
        const CPropagationControl::PassResult result = CGelvoraView::PropagationPass();
        --inPass;
        // Counted after the real pass, so a test that sees N here knows that N passes have
        // finished their work on the mesh.
        const int done = ++passes;
        // Stopping from inside the pass gives an exact number of passes; a stop from the window
        // thread could land after any of them.
        if (stopAfter > 0 && done >= stopAfter) {
            Worker().StopPropagation();
        }
        return result;
    }

    void paintEvent(QPaintEvent* event) override {
        ++paintEvents;
        CGelvoraView::paintEvent(event);
    }

    std::thread LaunchWorker(std::function<void()> body) override {
        // Throws what the std::thread constructor throws when the system has no thread to give,
        // and does so before the launch is counted.
        if (failLaunch) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        ++launches;
        return CGelvoraView::LaunchWorker(std::move(body));
    }

    // The failing source is returned normally and throws only when its builder is called, so the
    // error arises during the build and no huge allocation is needed to provoke it.
    command::BodySource NewLattice(const SimulationParameters& parameters) const override {
        if (failLattice) {
            return command::BuiltBody{[]() -> std::unique_ptr<CMesh> { throw std::bad_alloc(); }};
        }
        return CGelvoraView::NewLattice(parameters);
    }
};

} // namespace

class WorkerWindowTest : public QObject {
    Q_OBJECT

private:
    ScopedSettingsDir m_settings;
    QTemporaryDir m_files;
    // Declared before the view so that it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<ProbeView> m_view;

    // Waits for the total since the view was made, not for `count` further passes. A failed
    // QVERIFY leaves only this helper, not the calling test.
    void WaitForPasses(int count) {
        QVERIFY(QTest::qWaitFor([&] { return m_view->passes >= count; }, kPatienceMs));
    }

    void WaitForWorkerEnd() {
        // The worker ends by itself (stopAfter); served repaints let it get there.
        QVERIFY(QTest::qWaitFor([&] { return !m_view->IsRunning(); }, kPatienceMs));
        // The flag falls while the last pass is still returning. Ending the worker here lets the
        // tests read the mesh afterwards without the mutex.
        m_view->StopWorker();
    }

private slots:
    void init() {
        m_dialogs = std::make_unique<DialogRecorder>();
        m_view = std::make_unique<ProbeView>();
        ShowView(*m_view, {320, 240});
    }

    // The view goes first, while the recorder can still take its dialogs. Tests that have already
    // reset the view leave a null pointer, for which reset() does nothing.
    void cleanup() {
        m_view.reset();
        m_dialogs.reset();
    }

    void propagateTwiceStartsOneWorker() {
        m_view->OnPropagate();
        m_view->OnPropagate();
        QCOMPARE(m_view->launches.load(), 1);
        WaitForPasses(3);
        QVERIFY(m_view->IsRunning());
        // OnStop is held only to clearing the running flag; the worker has to be gone only after
        // StopWorker.
        m_view->OnStop();
        QVERIFY(!m_view->IsRunning());
        m_view->StopWorker();
        QVERIFY(!m_view->HasWorker());
    }

    void repaintsWithNoFrameDueSkipTheWidgetsRepaint() {
        // Showing the view in init() has already painted it.
        m_view->paintEvents = 0;
        // Counted on the worker thread, where the request is made.
        std::atomic<int> requests{0};
        // A direct connection runs the lambda in the emitting thread; a queued one would count
        // only what the event loop had got round to. The lambda refers to a local, hence the
        // disconnect below.
        const QMetaObject::Connection counting = connect(
            m_view.get(), &CGelvoraView::RepaintPosted, m_view.get(), [&] { ++requests; },
            Qt::DirectConnection);
        m_view->OnPropagate();
        QEventLoop loop; // serves every repaint at once (QTest::qWait sleeps between events)
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        m_view->StopWorker();
        // About five frames are due in half a second; every other pass is
        // answered without Qt's repaint and composition.
        QVERIFY2(m_view->passes > 100, qPrintable(QString::number(m_view->passes)));
        // Less than one repaint in ten passes: 101 passes allow at most 10.
        QVERIFY2(m_view->paintEvents * 10 < m_view->passes,
                 qPrintable(QStringLiteral("%1 repaints for %2 passes")
                                .arg(m_view->paintEvents)
                                .arg(m_view->passes)));
        // The worker asks the window thread only for the frames that are due,
        // not after every pass.
        disconnect(counting);
        QVERIFY2(requests * 10 < m_view->passes,
                 qPrintable(QStringLiteral("%1 requests for %2 passes")
                                .arg(requests.load())
                                .arg(m_view->passes)));
    }

    // Each round propagates again right after OnStop, when the previous worker may still be in its
    // last pass. The pass count is cumulative, so round 1 waits for 2 and round 20 for 40.
    void stopThenPropagateNeverOverlapsTwoWorkers() {
        for (int round = 1; round <= 20; ++round) {
            m_view->OnPropagate();
            WaitForPasses(round * 2);
            m_view->OnStop();
        }
        m_view->StopWorker();
        QCOMPARE(m_view->launches.load(), 20);
        QCOMPARE(m_view->mostInPass.load(), 1);
    }

    // Neither 0.1 nor 0.05 has an exact binary value, so rounding builds up over the additions.
    void timeAfterNPassesIsTheSinglePrecisionSum_data() {
        QTest::addColumn<float>("increment");
        QTest::addColumn<int>("passes");
        QTest::newRow("0.1 x 37") << 0.1f << 37;
        QTest::newRow("0.05 x 101") << 0.05f << 101;
    }

    void timeAfterNPassesIsTheSinglePrecisionSum() {
        QFETCH(float, increment);
        QFETCH(int, passes);
        EditParameters(m_view->Session(),
                       [&](SimulationParameters& p) { p.timeIncrement = increment; });
        // Set before the start, or the worker could run past the limit before seeing it.
        m_view->stopAfter = passes;
        m_view->OnPropagate();
        WaitForWorkerEnd();
        QCOMPARE(m_view->passes.load(), passes);

        // Added up in float step by step like the simulation time; a single multiplication could
        // round differently.
        float expected = 0.0f;
        for (int n = 0; n < passes; ++n) {
            expected += increment;
        }
        QCOMPARE(m_view->Time(), expected); // exact: the same float additions

        // Propagate after a stop continues from the current time.
        m_view->stopAfter = passes + 1;
        // The counter still holds the first run, so a limit of passes + 1, 38 in the first row,
        // lets exactly one more pass through.
        m_view->OnPropagate();
        WaitForWorkerEnd();
        QCOMPARE(m_view->Time(), expected + increment);
    }

    void floorHoldsInEveryPass() {
        // A falling node may end a step below the floor by that step's motion
        // and is raised in the next one; free fall would be 1.2 below it by now.
        constexpr float kFloorOvershoot = 0.1f;
        for (int n = 0; n < m_view->Session().Body()->nodeCount; ++n) {
            m_view->Session().Submit(command::SetNodeForce{n, {0.0f, -0.1f, 0.0f}});
        }
        m_view->stopAfter = 30;
        m_view->OnPropagate();
        WaitForWorkerEnd();
        float lowest = 1.0f;
        for (int n = 0; n < m_view->Session().Mesh()->m_nodeCount; ++n) {
            const float y = m_view->Session().Mesh()->Nodes()[n].m_position[1];
            // Checked before the minimum, because std::min(lowest, y) keeps `lowest` when y is NaN
            // and would hide it.
            QVERIFY(std::isfinite(y));
            lowest = std::min(lowest, y);
        }
        QVERIFY(lowest > CSession::kDefaultFloorHeight - kFloorOvershoot);
        // Shows that the mesh really came down to the floor; a mesh still hanging above it would
        // meet the lower bound too.
        QVERIFY(lowest < CSession::kDefaultFloorHeight + kFloorOvershoot);
    }

    void clearForcesZeroesEveryNodeWithoutARedraw() {
        m_view->Session().Submit(command::SetNodeForce{5, {0.3f, -0.2f, 0.1f}});
        m_view->Session().Submit(command::SetNodeForce{63, {1.0f, 0.0f, 0.0f}});
        // Lowered after the submits, so a raised flag at the end could only come from
        // OnClearForces.
        m_view->Session().Dirty() = false;
        m_view->OnClearForces();
        for (int n = 0; n < m_view->Session().Mesh()->m_nodeCount; ++n) {
            const CVector& force = m_view->Session().Mesh()->Nodes()[n].m_externalForce;
            QCOMPARE(force[0], 0.0f);
            QCOMPARE(force[1], 0.0f);
            QCOMPARE(force[2], 0.0f);
        }
        QVERIFY(!m_view->Session().Dirty());
    }

    void rebuildingWhileRunningStopsTheWorker() {
        EditParameters(m_view->Session(), [](SimulationParameters& p) { p.sizeX = 5; });
        m_view->OnPropagate();
        WaitForPasses(5);
        m_view->OnInitLattice();
        QVERIFY(!m_view->IsRunning());
        QVERIFY(!m_view->HasWorker());
        QCOMPARE(m_view->Time(), 0.0f);
        // 80 nodes show that the rebuild used the edited sizeX.
        QCOMPARE(m_view->Session().Mesh()->m_nodeCount, 5 * 4 * 4);
        // Unpaced passes are short, so a worker left running would raise the count within the 50
        // ms.
        const int passes = m_view->passes;
        QTest::qWait(50);
        QCOMPARE(m_view->passes.load(), passes); // stays stopped
    }

    void openingWhileRunningStopsTheWorker() {
        CGelvoraDoc document;
        document.SetView(m_view.get());
        m_view->SetDocument(&document);
        const QString mesh = WriteFile(m_files, QStringLiteral("small.dat"), SmallMesh());
        m_view->OnPropagate();
        WaitForPasses(5);
        QVERIFY(document.OpenDocument(mesh));
        QVERIFY(!m_view->IsRunning());
        QVERIFY(!m_view->HasWorker());
        QCOMPARE(m_view->Time(), 0.0f);
        QCOMPARE(m_view->Session().Mesh()->m_nodeCount, 3);
        // The document is a local and dies before the view, which must not keep a pointer to it.
        m_view->SetDocument(nullptr);
    }

    void destroyingTheViewWhileRunningEndsTheWorkerFirst() {
        m_view->OnPropagate();
        WaitForPasses(3);
        m_view.reset(); // must return: the destructor stops the worker before the mesh goes
        QVERIFY(!m_view);
    }

    void closingTheWindowWhileRunningExits() {
        // The application brings its own view, so the fixture's is not needed.
        m_view.reset();
        CGelvoraApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(app.MainFrame()));
        app.View()->OnPropagate();
        // With an increment of 0.1 the time exceeds 0.2 only in the third pass, so the worker is
        // well under way when the window closes.
        QVERIFY(QTest::qWaitFor(
            [&] {
                std::lock_guard lock(app.View()->Session().MeshMutex());
                return app.View()->Session().SimulationTime() > 0.2f;
            },
            kPatienceMs));
        QVERIFY(app.MainFrame()->close());
        // Checked before ExitInstance, so closing the window must itself have ended the worker;
        // the view lives on until ExitInstance.
        QVERIFY(!app.View()->HasWorker());
        app.ExitInstance();
        QVERIFY(!app.View());
    }

    void threadThatCannotStartIsReported() {
        m_view->failLaunch = true;
        m_view->OnPropagate();
        QVERIFY(!m_view->IsRunning());
        QVERIFY(!m_view->HasWorker());
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("Thread")));
        // A second try must work, so the failed launch may leave no state behind that blocks the
        // next one.
        m_view->failLaunch = false;
        m_view->OnPropagate();
        WaitForPasses(1);
    }

    void unstableMeshStopsTheWorkerAndTellsWhatHelps() {
        {
            std::lock_guard lock(m_view->Session().MeshMutex());
            // One NaN velocity is enough: the first pass must detect it, hence the count of 1
            // below.
            m_view->Session().Mesh()->Nodes()[17].m_velocity.Set(0.0f, std::nanf(""), 0.0f);
        }
        m_view->Session().Dirty() = false;
        m_view->OnPropagate();
        // Waits for the dialog rather than the flag, since the message needs the window thread's
        // event loop, which qWaitFor serves.
        QVERIFY(QTest::qWaitFor([&] { return !m_dialogs->Seen().empty(); }, kPatienceMs));
        QVERIFY(!m_view->IsRunning());
        QCOMPARE(m_view->passes.load(), 1);
        QVERIFY(!m_view->Session().Dirty()); // the last drawn frame stays
        const QString& message = m_dialogs->Seen()[0].texts;
        for (const char* word : {"instabil", "Zeitinkrement", "Dämpfung", "Federkonstante"}) {
            QVERIFY2(message.contains(QString::fromUtf8(word)), word);
        }

        // A rebuild starts afresh: the new lattice propagates again.
        m_view->OnInitLattice();
        QVERIFY(!m_view->HasWorker());
        // One pass is already counted, so the limit is 6 and the new lattice gets five.
        m_view->stopAfter = m_view->passes + 5;
        m_view->OnPropagate();
        WaitForWorkerEnd();
        QCOMPARE(m_view->passes.load(), 6);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
    }

    void pacedSimulatedTimeNeverRunsAheadOfTheClock_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("factor");
        QTest::newRow("Echtzeit") << int(PropagationSpeed::RealTime) << 1.0;
        QTest::newRow("4x") << int(PropagationSpeed::Four) << 4.0;
    }

    // The clock starts before the worker and is read after its end, so it covers the whole run.
    // Only the upper bound is tested, as a slow machine may fall behind. At 4x, 0.6 s with an
    // increment of 0.1 allows 2.5 s simulated.
    void pacedSimulatedTimeNeverRunsAheadOfTheClock() {
        QFETCH(int, speed);
        QFETCH(double, factor);
        m_view->SetPropagationSpeed(PropagationSpeed(speed));
        QElapsedTimer wall;
        wall.start();
        m_view->OnPropagate();
        QTest::qWait(600);
        m_view->StopWorker();
        const double elapsed = double(wall.nsecsElapsed()) * 1e-9;
        // A pass adds its increment before it waits: at most one increment ahead.
        const double increment = m_view->Session().Parameters().timeIncrement;
        QVERIFY2(
            m_view->Time() <= elapsed * factor + increment + 1e-6,
            qPrintable(QStringLiteral("%1 s simulated in %2 s").arg(m_view->Time()).arg(elapsed)));
        QVERIFY(m_view->passes >= 1);
    }

    void latticeWithoutMemoryLeavesAnEmptyMeshAndSaysSo() {
        EditParameters(m_view->Session(), [](SimulationParameters& p) {
            p.sizeX = 1000;
            p.sizeY = 1000;
            p.sizeZ = 1000;
        });
        m_view->failLattice = true;
        // A time other than zero, so that the zero below proves the reset.
        m_view->Session().Submit(command::SetTime{4.0f});
        m_view->OnInitLattice();
        QVERIFY(m_view->Session().Mesh());
        QCOMPARE(m_view->Session().Mesh()->m_nodeCount, 0);
        QCOMPARE(m_view->Time(), 0.0f);
        QCOMPARE(m_dialogs->Seen().size(), std::size_t(1));
        QVERIFY(m_dialogs->Seen()[0].texts.contains(QStringLiteral("1000 × 1000 × 1000")));
        // The empty mesh can be propagated: only the time advances.
        m_view->stopAfter = 3;
        m_view->OnPropagate();
        WaitForWorkerEnd();
        QCOMPARE(m_view->Time(), 0.1f + 0.1f + 0.1f);
    }
};

// Supplies main() with an application object; the .moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(WorkerWindowTest)
#include "WorkerWindowTest.moc"
