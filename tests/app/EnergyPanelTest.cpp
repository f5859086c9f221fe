// The "Energie" panel in the real window: hidden at first and toggled by F9,
// fed by the worker after every pass, cleared by a new mesh, and ended by a
// non-finite value where the instability guard stops the worker.
#include "app/frame/EnergyPanel.h"

#include "AppTestSupport.h"
#include "app/GelvoraApp.h"
#include "app/GelvoraDoc.h"
#include "app/GelvoraView.h"
#include "app/frame/MainFrame.h"
#include "network/Energy.h"
#include "session/commands/EditParameters.h"

#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using namespace apptest;

namespace {
constexpr int kPatienceMs = 10000;
} // namespace

class EnergyPanelTest : public AppWindowTest {
    Q_OBJECT

private:
    QTemporaryDir m_files;

    CEnergyPanel* Panel() const { return Frame()->EnergyPanel(); }

    float Time() const {
        std::lock_guard lock(View()->Session().MeshMutex());
        return View()->Session().SimulationTime();
    }

    void ShowPanel() {
        Panel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Panel()));
    }

    // Propagates until the simulated time passes `seconds`: at 16 times real
    // time, so the stop comes well within the plot's 60 s (at Maximal the
    // worker no longer waits for the window and runs far past it).
    void PropagateUntil(float seconds) {
        View()->SetPropagationSpeed(PropagationSpeed::Sixteen);
        View()->OnPropagate();
        QVERIFY(QTest::qWaitFor([&] { return Time() > seconds; }, kPatienceMs));
        View()->StopWorker();
        Panel()->Refresh();
    }

private slots:
    void init() {
        BeginDialogs();
        Start();
    }

    void cleanup() { EndApp(); }

    void hiddenAtFirstAndToggledByF9() {
        CEnergyPanel* panel = Panel();
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QStringLiteral("Energie"));
        QVERIFY(!panel->objectName().isEmpty());
        QVERIFY(!panel->isVisible());

        Activate();
        QTest::keyClick(View(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), apptest::kActivationTimeoutMs);
        QTest::keyClick(View(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), apptest::kActivationTimeoutMs);

        // Legend and axis titles say what is drawn.
        QCOMPARE(panel->KineticSeries()->name(), QStringLiteral("Kinetische Energie"));
        QCOMPARE(panel->SpringSeries()->name(), QStringLiteral("Federenergie"));
        QCOMPARE(panel->TotalSeries()->name(), QStringLiteral("Gesamtenergie"));
        QVERIFY(panel->Chart()->legend()->isVisible());
        const QList<QAbstractAxis*> axes = panel->Chart()->axes();
        QVERIFY(axes.size() >= 2);
        for (QAbstractAxis* axis : axes) {
            QVERIFY(!axis->titleText().isEmpty());
        }
    }

    // Shown at the window's first size, the panel leaves the view two thirds
    // of the height; under gravity the weight's potential has a curve of its
    // own, the total less the kinetic and the spring energy.
    void panelLeavesTheViewTwoThirdsAndDrawsTheWeightsPotential() {
        ShowPanel();
        QTRY_VERIFY2(
            View()->height() * 3 >= (View()->height() + Panel()->height()) * 2,
            qPrintable(
                QStringLiteral("view %1, panel %2").arg(View()->height()).arg(Panel()->height())));
        Panel()->Refresh();
        QVERIFY(!Panel()->GravitationalSeries()->isVisible());
        EditParameters(View()->Session(), [](SimulationParameters& p) { p.gravity = 9.81f; });
        PropagateUntil(1.0f);
        QLineSeries* weight = Panel()->GravitationalSeries();
        QVERIFY(weight->isVisible());
        QCOMPARE(weight->count(), Panel()->TotalSeries()->count());
        const int last = weight->count() - 1;
        QVERIFY(last > 0);
        const double rest = Panel()->KineticSeries()->at(last).y() +
                            Panel()->SpringSeries()->at(last).y() + weight->at(last).y();
        QVERIFY(std::abs(rest - Panel()->TotalSeries()->at(last).y()) <=
                1e-9 * std::max(1.0, std::abs(rest)));
        QVERIFY(weight->at(last).y() != 0.0);
    }

    void workerFeedsOnePointPerPassAndANewMeshClears() {
        ShowPanel();
        // Forces that set the lattice swinging, so every sum moves.
        View()->Session().Submit(command::SetNodeForce{63, {0.2f, 0.1f, 0.0f}});
        PropagateUntil(3.0f);
        const QLineSeries* total = Panel()->TotalSeries();
        // The start and every pass of 0.1 s since: all within the plot's spacing.
        const int passes = static_cast<int>(std::lround(Time() / 0.1f));
        QCOMPARE(total->count(), passes + 1);
        QCOMPARE(total->at(0).x(), 0.0);
        QCOMPARE(total->at(0).y(), 0.0); // the default lattice starts at rest
        // The last point is the state the worker left.
        MeshEnergy now;
        {
            std::lock_guard lock(View()->Session().MeshMutex());
            now = ComputeEnergy(*View()->Session().Mesh());
        }
        QCOMPARE(total->at(total->count() - 1).y(), now.Total());
        QCOMPARE(Panel()->KineticSeries()->at(passes).y(), now.kinetic);
        QCOMPARE(Panel()->SpringSeries()->at(passes).y(), now.spring);
        QVERIFY(now.kinetic > 0.0 && now.spring > 0.0);

        // A rebuild starts a new curve at time 0.
        View()->OnInitLattice();
        Panel()->Refresh();
        QCOMPARE(total->count(), 1);
        QCOMPARE(total->at(0).x(), 0.0);

        // So does a file opened.
        PropagateUntil(1.0f);
        QVERIFY(total->count() > 1);
        const QString mesh = WriteFile(m_files, QStringLiteral("small.dat"), SmallMesh());
        QVERIFY(m_app->Document()->OpenDocument(mesh));
        Panel()->Refresh();
        QCOMPARE(total->count(), 1);

        // And a demonstration started.
        PropagateUntil(0.5f);
        QVERIFY(total->count() > 1);
        View()->OnDemoCrash();
        Panel()->Refresh();
        QCOMPARE(total->count(), 1);
    }

    // Hidden, the panel costs the worker nothing: no sums, no curve. Shown,
    // it starts a new curve at the state the worker has reached.
    void sumsOnlyWhileShown() {
        QVERIFY(!View()->Session().EnergyWanted());
        PropagateUntil(1.0f);
        std::uint64_t revision = 0;
        std::vector<EnergySample> samples;
        View()->Session().EnergyHistory().CopyIfChanged(revision, samples);
        QVERIFY(samples.empty());

        const float reached = Time();
        ShowPanel();
        QVERIFY(View()->Session().EnergyWanted());
        QCOMPARE(Panel()->TotalSeries()->count(), 1);
        QCOMPARE(Panel()->TotalSeries()->at(0).x(), static_cast<double>(reached));
        Panel()->hide();
        QVERIFY(!View()->Session().EnergyWanted());
    }

    void logarithmicAxisLeavesOutZerosAndSpansTheCurve() {
        ShowPanel();
        View()->Session().Submit(command::SetNodeForce{0, {0.0f, 0.3f, 0.0f}});
        PropagateUntil(1.0f); // starts at rest: zero kinetic energy at time 0 only
        const int linearPoints = Panel()->KineticSeries()->count();
        Panel()->SetLogarithmic(true);
        QVERIFY(Panel()->IsLogarithmic());
        const QList<QAbstractAxis*> vertical = Panel()->Chart()->axes(Qt::Vertical);
        const auto shown = std::count_if(vertical.begin(), vertical.end(),
                                         [](QAbstractAxis* axis) { return axis->isVisible(); });
        QCOMPARE(shown, 1);
        const QList<QAbstractAxis*> attached = Panel()->KineticSeries()->attachedAxes();
        QVERIFY(std::any_of(attached.begin(), attached.end(), [](QAbstractAxis* axis) {
            return axis->type() == QAbstractAxis::AxisTypeLogValue;
        }));
        QCOMPARE(Panel()->KineticSeries()->count(), linearPoints - 1);
        for (const QPointF& point : Panel()->KineticSeries()->points()) {
            QVERIFY(point.y() > 0.0);
        }
        Panel()->SetLogarithmic(false);
        QCOMPARE(Panel()->KineticSeries()->count(), linearPoints);
    }

    // A body at rest sums to rounding noise: its line lies at 0 on an axis of
    // the smallest span, not at the top of an axis fitted to the noise. Under
    // gravity the total goes below 0 and the axis follows it there.
    void linearAxisSpansZeroAndFitsTheCurve() {
        ShowPanel();
        PropagateUntil(1.0f); // nothing acts: the lattice stays at rest
        const QValueAxis* axis = Panel()->EnergyAxis();
        QCOMPARE(axis->min(), 0.0);
        QVERIFY(axis->max() >= CEnergyPanel::kMinimumSpan);
        QVERIFY(axis->max() < 10 * CEnergyPanel::kMinimumSpan);
        for (const QPointF& point : Panel()->TotalSeries()->points()) {
            QVERIFY(std::fabs(point.y()) < 1e-3 * axis->max());
        }

        EditParameters(View()->Session(), [](SimulationParameters& p) {
            p.gravity = 1.0f;
            p.integrator = Integrator::Implicit;
        });
        View()->Session().RestartEnergyCurve();
        PropagateUntil(3.0f);
        double lowest = 0.0;
        for (const QPointF& point : Panel()->TotalSeries()->points()) {
            lowest = std::min(lowest, point.y());
            QVERIFY(point.y() >= axis->min() && point.y() <= axis->max());
        }
        QVERIFY(lowest < 0.0);
        QVERIFY(axis->max() >= 0.0);
    }

    void nonFiniteValueEndsTheCurveWhereTheWorkerStops() {
        ShowPanel();
        PropagateUntil(0.5f);
        const int before = Panel()->TotalSeries()->count();
        {
            std::lock_guard lock(View()->Session().MeshMutex());
            View()->Session().Mesh()->Nodes()[17].m_velocity.Set(0.0f, std::nanf(""), 0.0f);
        }
        View()->OnPropagate();
        QVERIFY(QTest::qWaitFor([&] { return !View()->IsRunning(); }, kPatienceMs));
        View()->StopWorker();
        Panel()->Refresh();
        // The guard stops after the first pass: the curve keeps its finite points.
        QCOMPARE(Panel()->TotalSeries()->count(), before);
        for (const QPointF& point : Panel()->TotalSeries()->points()) {
            QVERIFY(std::isfinite(point.y()));
        }
        QVERIFY(Panel()->Chart()->title().contains(QStringLiteral("instabil")));
    }
};

QTEST_MAIN(EnergyPanelTest)
#include "EnergyPanelTest.moc"
