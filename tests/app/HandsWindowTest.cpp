// Hands on the view's mesh: Ctrl + left drag pulls a node (also while the
// worker runs) and leaves the camera alone; Ctrl+Shift + left drag cuts;
// Ctrl + right click pins and releases a node; Ctrl shows the node under the
// pointer. The hands aim at the nodes where the frame shows them.
#include "AppTestSupport.h"
#include "app/GelvoraView.h"
#include "network/Spring.h"
#include "network/cut/ConnectedParts.h"
#include "network/step/GrabRegion.h"
#include "render/camera/NodePicking.h"
#include "render/pictures/MeshPicture.h"
#include "res/CommandIds.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <memory>

using namespace apptest;

namespace {

constexpr int kPatienceMs = 10000;

Point3 PositionOf(CGelvoraView& view, int node) {
    std::lock_guard lock(view.Session().MeshMutex());
    const CVector& p = view.Session().Mesh()->Nodes()[node].m_position;
    return {p[0], p[1], p[2]};
}

Point3 ForceOn(CGelvoraView& view, int node) {
    std::lock_guard lock(view.Session().MeshMutex());
    const CVector& f = view.Session().Mesh()->Nodes()[node].m_externalForce;
    return {f[0], f[1], f[2]};
}

double Distance(const Point3& a, const Point3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

void Send(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// The shown tool tip's window, or null.
QWidget* ToolTipWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Draws a Ctrl+Shift stroke down the view's middle column, from above the
// body to below it, in moves of a few pixels.
void CutDownTheMiddle(CGelvoraView& view) {
    const double x = view.width() / 2.0;
    const Qt::KeyboardModifiers cut = Qt::ControlModifier | Qt::ShiftModifier;
    Send(view, QEvent::MouseButtonPress, {x, 10}, Qt::LeftButton, Qt::LeftButton, cut);
    for (int y = 13; y < view.height() - 10; y += 3) {
        Send(view, QEvent::MouseMove, {x, double(y)}, Qt::NoButton, Qt::LeftButton, cut);
        if (y == 199) {
            QCOMPARE(view.Scalpel().Stroke().size(), std::size_t(64)); // drawn while held
        }
    }
    Send(view, QEvent::MouseButtonRelease, {x, view.height() - 10.0}, Qt::LeftButton, Qt::NoButton,
         cut);
    QVERIFY(!view.Scalpel().IsCutting());
}

// The body lies in two parts, left and right of the view's middle column,
// and no spring joins them.
void ExpectCutInTwo(CGelvoraView& view) {
    const std::vector<Point3> shown = view.ShownPositions();
    std::lock_guard lock(view.Session().MeshMutex());
    const CMesh& mesh = *view.Session().Mesh();
    QCOMPARE(FindConnectedParts(mesh).partCount, 2);
    const double middle = view.width() / 2.0;
    const auto side = [&](const CNode* node) {
        const auto n = static_cast<std::size_t>(node - mesh.Nodes());
        return ProjectToScreen(view.Geometry(), shown[n]).x < middle;
    };
    for (int n = 0; n < mesh.m_nodeCount; ++n) {
        for (const CSpring* spring : mesh.Nodes()[n].m_springs) {
            QCOMPARE(side(spring->m_node1), side(spring->m_node2));
        }
    }
}

} // namespace

class HandsWindowTest : public QObject {
    Q_OBJECT

private:
    ScopedSettingsDir m_settings;
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<CGelvoraView> m_view;

    // A corner of the default lattice that is the front-most node at its own pixel.
    int FrontCorner(QPointF& pixel) {
        for (const int corner : {48, 51, 60, 63, 0, 3, 12, 15}) {
            const ProjectedPoint seen =
                ProjectToScreen(m_view->Geometry(), PositionOf(*m_view, corner));
            std::vector<Point3> positions;
            positions.reserve(64);
            for (int n = 0; n < 64; ++n) {
                positions.push_back(PositionOf(*m_view, n));
            }
            if (PickNode(m_view->Geometry(), positions, seen.x, seen.y) == corner) {
                pixel =
                    QPointF(std::round(seen.x), std::round(seen.y)); // events carry whole pixels
                return corner;
            }
        }
        return -1;
    }

private slots:
    void init() {
        m_dialogs = std::make_unique<DialogRecorder>();
        m_view = std::make_unique<CGelvoraView>();
        m_view->SetPropagationSpeed(PropagationSpeed::Maximum);
        ShowView(*m_view, {400, 400});
    }

    void cleanup() {
        m_view.reset();
        m_dialogs.reset();
    }

    void ctrlDragPullsACornerWhileTheCameraStays() {
        CGelvoraView& view = *m_view;
        const CameraPose before = view.Pose();
        // Ctrl + left drag off every node: nothing moves, the camera neither.
        Send(view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton,
             Qt::ControlModifier);
        Send(view, QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        Send(view, QEvent::MouseButtonRelease, {60, 40}, Qt::LeftButton, Qt::NoButton,
             Qt::ControlModifier);

        QPointF pixel;
        const int corner = FrontCorner(pixel);
        QVERIFY(corner >= 0);
        const Point3 start = PositionOf(view, corner);
        const Point3 forceBefore{0.0, 0.0, 0.0};
        QCOMPARE(ForceOn(view, corner), forceBefore);

        Send(view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton,
             Qt::ControlModifier);
        const QPointF to = pixel + QPointF(60, -40);
        Send(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        // Idle: the pull is set at once, pointing at the pointer's point in the node's depth plane.
        const double depth = ProjectToScreen(view.Geometry(), start).depth;
        const Point3 target = *PointerInDepthPlane(view.Geometry(), to.x(), to.y(), depth);
        const Point3 pull = ForceOn(view, corner);
        const Point3 expected = CMeshHands::PullForce(CSceneView::kPullStiffness, target, start);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(std::abs(pull[i] - expected[i]) < 1e-5);
        }
        QCOMPARE(view.HoveredNode(), corner);

        // Running: the node follows the hand.
        view.OnPropagate();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return Distance(PositionOf(view, corner), target) < 0.5 * Distance(start, target);
            },
            kPatienceMs));
        Send(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
             Qt::ControlModifier);
        QCOMPARE(ForceOn(view, corner), forceBefore);
        view.StopWorker();

        QVERIFY(view.Pose() == before);

        // A plain left drag still turns the scene.
        Send(view, QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        Send(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton,
             Qt::NoModifier);
        Send(view, QEvent::MouseMove, {130, 100}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(view.m_angleY, before.angleY + 3.0f);
    }

    // "Griffweite" typed in the parameter dialog: the next Ctrl + drag pulls
    // the corner's neighbours too, by the weight of their distance.
    void aGrabRadiusFromTheDialogPullsTheNeighboursToo() {
        CGelvoraView& view = *m_view;
        m_dialogs->SetAnswer([](QDialog& dialog) {
            FindControlAs<QLineEdit>(&dialog, res::IDC_PARAM_GRAB_RADIUS)->setText("1,0");
            dialog.accept();
            return dialog.result();
        });
        view.OnSetParameters();
        QCOMPARE(view.GrabRadius(), 1.0f);

        QPointF pixel;
        const int corner = FrontCorner(pixel);
        QVERIFY(corner >= 0);
        const Point3 start = PositionOf(view, corner);
        Send(view, QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton,
             Qt::ControlModifier);
        const QPointF to = pixel + QPointF(50, 30);
        Send(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        const double depth = ProjectToScreen(view.Geometry(), start).depth;
        const Point3 target = *PointerInDepthPlane(view.Geometry(), to.x(), to.y(), depth);
        const Point3 pull = CMeshHands::PullForce(CSceneView::kPullStiffness, target, start);
        // The lattice's nodes lie 0.5 apart: the three beside the corner get
        // (1 - 0.5^2)^2 of its pull, those across a face or the cube less,
        // the others nothing.
        int beside = 0;
        for (int n = 0; n < 64; ++n) {
            const double d = Distance(PositionOf(view, n), start);
            const Point3 force = ForceOn(view, n);
            const double w = n == corner ? 1.0 : GrabWeight(d * d, 1.0);
            beside += std::abs(w - 9.0 / 16.0) < 1e-6 ? 1 : 0;
            for (int i = 0; i < 3; ++i) {
                QVERIFY2(std::abs(force[i] - w * pull[i]) < 1e-5, qPrintable(QString::number(n)));
            }
        }
        QCOMPARE(beside, 3);
        Send(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
             Qt::ControlModifier);
        for (int n = 0; n < 64; ++n) {
            QCOMPARE(ForceOn(view, n), (Point3{0.0, 0.0, 0.0}));
        }
    }

    void ctrlRightClickPinsAndReleasesTheNode() {
        CGelvoraView& view = *m_view;
        QPointF pixel;
        const int corner = FrontCorner(pixel);
        QVERIFY(corner >= 0);
        const float shiftX = view.m_shiftX;

        // Ctrl alone shows the node under the pointer.
        Send(view, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
        QCOMPARE(view.HoveredNode(), corner);
        QVERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("Knoten %1 (").arg(corner)));

        for (const bool fixed : {true, false}) {
            Send(view, QEvent::MouseButtonPress, pixel, Qt::RightButton, Qt::RightButton,
                 Qt::ControlModifier);
            Send(view, QEvent::MouseMove, pixel + QPointF(20, 0), Qt::NoButton, Qt::RightButton,
                 Qt::ControlModifier);
            Send(view, QEvent::MouseButtonRelease, pixel, Qt::RightButton, Qt::NoButton,
                 Qt::ControlModifier);
            std::lock_guard lock(view.Session().MeshMutex());
            QCOMPARE(view.Session().Mesh()->Nodes()[corner].m_fixed, fixed);
            for (int n = 0; n < view.Session().Mesh()->m_nodeCount; ++n) {
                QVERIFY(n == corner || !view.Session().Mesh()->Nodes()[n].m_fixed);
            }
        }
        QCOMPARE(view.m_shiftX, shiftX); // the right drag that came with it did not shift

        Send(view, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCOMPARE(view.HoveredNode(), -1);
    }

    void theNodeTipKeepsClearOfTheDragAndFollowsTheNode() {
        CGelvoraView& view = *m_view;
        view.move(500, 400); // room for the tip on every side
        QVERIFY(QTest::qWaitFor([&] { return view.pos() == QPoint(500, 400); }, kPatienceMs));
        QPointF pixel;
        const int corner = FrontCorner(pixel);
        QVERIFY(corner >= 0);
        struct Move {
            QPointF from, to;
            bool tipLeft, tipAbove; // where the tip is to sit
        };
        const Move moves[] = {
            {pixel - QPointF(5, 5), pixel, true, true},   // right and down: up left
            {pixel + QPointF(5, 5), pixel, false, false}, // left and up: down right
            {pixel - QPointF(5, -5), pixel, true, false}, // right and up
        };
        for (const Move& move : moves) {
            Send(view, QEvent::MouseMove, move.from, Qt::NoButton, Qt::NoButton,
                 Qt::ControlModifier);
            Send(view, QEvent::MouseMove, move.to, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
            QCOMPARE(view.HoveredNode(), corner);
            QVERIFY(QTest::qWaitFor([] { return ToolTipWindow() != nullptr; }, kPatienceMs));
            const QRect tip = ToolTipWindow()->geometry();
            const QPoint pointer = view.mapToGlobal(move.to.toPoint());
            QVERIFY(!tip.contains(pointer));
            QCOMPARE(tip.right() < pointer.x(), move.tipLeft);
            QCOMPARE(tip.bottom() < pointer.y(), move.tipAbove);
        }
        // Resting on the node, the tip shows where it is now.
        {
            std::lock_guard lock(view.Session().MeshMutex());
            view.Session().Mesh()->Nodes()[corner].m_position.Set(0.25f, 0.5f, 0.75f);
        }
        QVERIFY(QTest::qWaitFor(
            [] { return QToolTip::text().contains(QStringLiteral("(0.250, 0.500, 0.750)")); },
            kPatienceMs));
    }

    void aPressHitsTheNodeWhereTheFrameShowsIt() {
        CGelvoraView& view = *m_view;
        QPointF pixel;
        const int corner = FrontCorner(pixel);
        QVERIFY(corner >= 0);
        {
            // The node moves on after its frame was drawn (as under a running
            // worker); no frame shows the new place yet.
            std::lock_guard lock(view.Session().MeshMutex());
            CVectorView& p = view.Session().Mesh()->Nodes()[corner].m_position;
            p.Set(p[0] + 0.4f, p[1] + 0.4f, p[2]);
        }
        Send(view, QEvent::MouseButtonPress, pixel, Qt::RightButton, Qt::RightButton,
             Qt::ControlModifier);
        Send(view, QEvent::MouseButtonRelease, pixel, Qt::RightButton, Qt::NoButton,
             Qt::ControlModifier);
        std::lock_guard lock(view.Session().MeshMutex());
        QVERIFY(view.Session().Mesh()->Nodes()[corner].m_fixed);
    }

    void ctrlShiftStrokeCutsTheLatticeInTwo() {
        CGelvoraView& view = *m_view;
        const CameraPose before = view.Pose();
        CutDownTheMiddle(view);
        ExpectCutInTwo(view);
        QVERIFY(view.Pose() == before); // the drag was the scalpel's, not the camera's
        // The picture shows the new topology with the next frame.
        QVERIFY(!view.GrabFrame().isNull());
        std::lock_guard lock(view.Session().MeshMutex());
        const CMesh& mesh = *view.Session().Mesh();
        std::size_t springs = 0;
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            springs += mesh.Nodes()[n].m_springs.size();
        }
        QCOMPARE(view.Picture().SpringCount(), springs / 2);
    }

    void cutsWhileTheWorkerRunsAtMaximum() {
        CGelvoraView& view = *m_view;
        QCOMPARE(view.GetPropagationSpeed(), PropagationSpeed::Maximum);
        view.OnPropagate();
        const std::int64_t passes = view.PassCount();
        CutDownTheMiddle(view);
        // The worker steps on with the new topology.
        QVERIFY(QTest::qWaitFor([&] { return view.PassCount() > passes + 20; }, kPatienceMs));
        view.StopWorker();
        QVERIFY(!view.GrabFrame().isNull());
        ExpectCutInTwo(view);
    }
};

QTEST_MAIN(HandsWindowTest)
#include "HandsWindowTest.moc"
