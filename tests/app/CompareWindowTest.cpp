// "Vergleichen" in the real window: the default lattice at a time increment
// of 1 with the implicit copy beside the explicit body, which blows up and
// stops while the copy runs on; the panel plots both totals by name; the
// warning before the start does not wait for an answer.
#include "AppTestSupport.h"
#include "app/frame/EnergyPanel.h"
#include "res/CommandIds.h"
#include "session/commands/EditParameters.h"

#include <QAction>
#include <QChart>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QTest>
#include <array>
#include <cmath>
#include <mutex>

using namespace apptest;

namespace {
// Upper limit for each long wait, in milliseconds. A wait ends as soon as its condition holds, so
// a good run does not take this long.
constexpr int kPatienceMs = 20000;
} // namespace

class CompareWindowTest : public AppWindowTest {
    Q_OBJECT

private:
    // Empty while no comparison is switched on, so callers that dereference the result must have
    // started one first.
    std::optional<CSession::ComparisonInfo> Comparison() const {
        return View()->Session().Comparison();
    }
    // The worker advances the time while it runs, so the value is read under the mesh mutex.
    float Time() const {
        const std::lock_guard lock(View()->Session().MeshMutex());
        return View()->Session().SimulationTime();
    }

private slots:
    void init() {
        BeginDialogs();
        Start();
    }

    void cleanup() { EndApp(); }

    void explicitBlowsUpAndStopsWhileTheImplicitCopyRunsOn() {
        EditParameters(View()->Session(), [](SimulationParameters& p) { p.timeIncrement = 1.0f; });
        View()->Session().Submit(command::SetNodeForce{63, {0.3f, 0.2f, 0.0f}});
        Frame()->EnergyPanel()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame()->EnergyPanel()));
        const IntegratorControls& controls = Frame()->Integrators();
        QCOMPARE(controls.comparedIntegrator->currentText(), QString("implizit"));
        controls.compare->trigger();
        QTRY_VERIFY(controls.compare->isChecked());
        QVERIFY(Comparison().has_value());

        View()->SetPropagationSpeed(PropagationSpeed::Maximum);
        Frame()->OnCommand(res::ID_PROPAGATE);
        // Shown beside the window, not waited for: the worker runs.
        QMessageBox* warning = View()->StabilityWarningBox();
        QVERIFY(warning != nullptr && warning->isVisible());
        QVERIFY2(warning->text().startsWith(QString::fromUtf8(
                     "Zeitinkrement 1.00 s liegt über der Stabilitätsgrenze 0.15 s dieses "
                     "Verfahrens")),
                 qPrintable(warning->text()));
        QVERIFY(!warning->text().contains("implizit"));
        QVERIFY(View()->IsRunning());

        QVERIFY(QTest::qWaitFor([&] { return Comparison()->stoppedA; }, kPatienceMs));
        const float stoppedAt = Time();
        QVERIFY(QTest::qWaitFor([&] { return Time() > stoppedAt + 20; }, kPatienceMs));
        QVERIFY(View()->IsRunning());
        QVERIFY(!Comparison()->stoppedB);
        View()->StopWorker();
        QVERIFY(m_dialogs->Seen().empty()); // no message while one body runs on

        CEnergyPanel* panel = Frame()->EnergyPanel();
        panel->Refresh();
        QCOMPARE(panel->TotalSeries()->name(), QString("Gesamtenergie explizit"));
        QCOMPARE(panel->ComparedTotalSeries()->name(), QString("Gesamtenergie implizit"));
        QVERIFY(!panel->KineticSeries()->isVisible());
        QVERIFY(panel->ComparedTotalSeries()->isVisible());
        // A's curve ends where it blew up; B's reaches the last pass.
        const QLineSeries* a = panel->TotalSeries();
        const QLineSeries* b = panel->ComparedTotalSeries();
        QVERIFY(a->count() > 0);
        QVERIFY(a->at(a->count() - 1).x() <= stoppedAt);
        QVERIFY(b->at(b->count() - 1).x() > stoppedAt + 20);
        QVERIFY(panel->Chart()->title().startsWith("explizit"));
        QCOMPARE(View()->ComparedLabel(Integrator::Explicit, true),
                 QString("explizit: instabil, angehalten"));

        // Off again: one body, its three curves.
        controls.compare->trigger();
        QTRY_VERIFY(!controls.compare->isChecked());
        QVERIFY(!Comparison().has_value());
        panel->Refresh();
        QVERIFY(panel->KineticSeries()->isVisible());
        QVERIFY(!panel->ComparedTotalSeries()->isVisible());
        QCOMPARE(panel->TotalSeries()->name(), QString("Gesamtenergie"));
    }

    // After the explicit body blew up, Shift+Home and a reset show both
    // bodies, and in "Oberfläche" the copy is a lit surface as the body is.
    void bothBodiesStayInViewAfterABlowUp() {
        EditParameters(View()->Session(), [](SimulationParameters& p) { p.timeIncrement = 1.0f; });
        View()->Session().Submit(command::SetNodeForce{63, {0.3f, 0.2f, 0.0f}});
        Frame()->Integrators().compare->trigger();
        QVERIFY(Comparison().has_value());
        View()->SetPropagationSpeed(PropagationSpeed::Maximum);
        Frame()->OnCommand(res::ID_PROPAGATE);
        QVERIFY(QTest::qWaitFor([&] { return Comparison()->stoppedA; }, kPatienceMs));
        View()->StopWorker();
        // Dark pixels of each half: the body on the left, the copy on the right.
        const auto inked = [](const QImage& image) {
            std::array<int, 2> halves{};
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() + c.green() + c.blue() < 720) {
                        ++halves[x < image.width() / 2 ? 0 : 1];
                    }
                }
            }
            return halves;
        };
        View()->GrabFrame();
        View()->FitCamera();
        std::array<int, 2> shown = inked(View()->GrabFrame());
        QVERIFY2(shown[0] > 200 && shown[1] > 200,
                 qPrintable(QStringLiteral("%1 %2").arg(shown[0]).arg(shown[1])));
        Frame()->OnCommand(res::ID_STATE_RESET);
        shown = inked(View()->GrabFrame());
        QVERIFY2(shown[0] > 200 && shown[1] > 200,
                 qPrintable(QStringLiteral("%1 %2").arg(shown[0]).arg(shown[1])));
        const std::array<int, 2> nets = shown;
        View()->SetDrawMode(DrawMode::Surface);
        shown = inked(View()->GrabFrame());
        // The copy is drawn as the body is: both halves alike, and unlike the nets.
        QVERIFY2(shown[0] != nets[0] && std::abs(shown[0] - shown[1]) < shown[0] / 4,
                 qPrintable(QStringLiteral("%1 %2 after %3 %4")
                                .arg(shown[0])
                                .arg(shown[1])
                                .arg(nets[0])
                                .arg(nets[1])));
    }

    void theToolbarChoosesTheIntegratorAndTheCalmStartHasNoWarning() {
        QComboBox* choice = Frame()->Integrators().integrator;
        choice->setCurrentIndex(choice->findText("symplektisch"));
        QCOMPARE(View()->GetIntegrator(), Integrator::Symplectic);
        EditParameters(View()->Session(), [](SimulationParameters& p) {
            p.integrator = Integrator::Implicit;
            p.timeIncrement = 5.0f;
        });
        Frame()->ShowRunningState();
        QCOMPARE(choice->currentText(), QString("implizit"));
        QVERIFY(View()->StabilityWarnings().isEmpty());
        EditParameters(View()->Session(), [](SimulationParameters& p) {
            p.integrator = Integrator::Explicit;
            p.timeIncrement = 0.1f;
        });
        QVERIFY(View()->StabilityWarnings().isEmpty());
        Frame()->OnCommand(res::ID_PROPAGATE);
        QVERIFY(View()->StabilityWarningBox() == nullptr);
        View()->StopWorker();
    }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
