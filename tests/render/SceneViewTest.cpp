// The view in a real window: start-up, frames read back from the frame
// buffer, throttle, resize, mouse, floor, texture and set-up failures.

#include "render/view/SceneView.h"

#include "FrameProbe.h"
#include "KeepGlDriverLoaded.h"
#include "TestView.h"
#include "meshfile/MeshReader.h"
#include "network/Mesh.h"
#include "session/bodies/World.h"

#include <GL/gl.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <array>
#include <fstream>
#include <memory>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kMarkerGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kFloorGrey(179, 179, 179);
const QColor kBlue(0, 0, 255);
const QColor kObstacleGrey(166, 166, 166);

// Where the overlay text sits, and the scene below it (its antialiased
// glyphs hold greys of every shade).
const QRect kOverlayArea(0, 0, 260, 30);
const QRect kSceneArea(0, 30, 1000, 1000);

// A 24-bit BMP, rows bottom-up: the lower half of the picture blue, the upper half magenta.
void WriteTwoBandBmp(const std::string& path, int size) {
    const int rowBytes = (size * 3 + 3) / 4 * 4;
    const int pixelBytes = rowBytes * size;
    std::vector<unsigned char> file(54 + static_cast<std::size_t>(pixelBytes), 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(size));
    put32(22, static_cast<std::uint32_t>(size));
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<std::uint32_t>(pixelBytes));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* bgr = &file[54 + static_cast<std::size_t>(y * rowBytes + x * 3)];
            bgr[0] = 255;
            bgr[1] = 0;
            bgr[2] = y < size / 2 ? 0 : 255;
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// An open cylinder of radius 0.5 about the y axis, from y = -0.5 to 0.5, in
// eight segments of three profile nodes, with the texture draped over it.
void WriteCylinder(const std::string& path, const std::string& texture) {
    std::ofstream(path) << "MESH_DEFINITION\n"
                        << "TEXTURE " << texture << "\n"
                        << "NODES 3\n"
                        << "ROTATE 8 Y\n"
                        << "1:(0.5,-0.5,0) 1\n"
                        << "2:(0.5,0,0) 1\n"
                        << "3:(0.5,0.5,0) 1\n"
                        << "SPRINGS\n"
                        << "(1,2)\n"
                        << "(2,3)\n";
}

// Red of the textured pixels in one column, bottom-up.
std::vector<int> TexturedRedsBottomUp(const QImage& image, int x) {
    std::vector<int> reds;
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb p = image.pixel(x, y);
        if (qBlue(p) > 200 && qGreen(p) < 60) {
            reds.push_back(qRed(p));
        }
    }
    return reds;
}

// A mouse move to client pixel `at`, delivered at once.
void SendMove(QWidget& view, QPoint at, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, buttons,
                      modifiers);
    QApplication::sendEvent(&view, &event);
}

} // namespace

class SceneViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestView> m_view;

    void ShowView(TestView& view) {
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

private slots:
    void init() {
        m_view = std::make_unique<TestView>();
        ShowView(*m_view);
        QVERIFY(m_view->IsSceneReady());
    }
    void cleanup() { m_view.reset(); }

    void startUpBuildsTheDefaultScene() {
        TestView& v = *m_view;
        QVERIFY(v.Session().Mesh() != nullptr);
        QCOMPARE(v.Session().Mesh()->m_nodeCount, 64);
        QCOMPARE(v.m_floorList, -1);
        QCOMPARE(v.Session().SimulationTime(), 0.0f);
        QCOMPARE(v.m_distance, 4.5f);
        QCOMPARE(v.m_scale, 1.0f);
        QCOMPARE(v.m_angleY, 0.0f);
        QVERIFY(v.m_palette.empty()); // a direct-colour display gets no palette
        QCOMPARE(v.m_clientRect.right, 400);
        QCOMPARE(v.m_clientRect.bottom, 300);
        QVERIFY(v.hasMouseTracking());
        QVERIFY(v.testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(v.updateBehavior(), QOpenGLWidget::PartialUpdate);
        QVERIFY(v.DrawnFrameCount() >= 1); // the first paint drew and rebuilt
        QVERIFY(!v.Session().Dirty());
    }

    void frameShowsMarkersSpringsAndForces() {
        TestView& v = *m_view;
        QImage frame = v.Frame();
        QCOMPARE(frame.size(), QSize(400, 300));
        QCOMPARE(QColor(frame.pixel(399, 299)), kWhite);
        QVERIFY(frameprobe::Count(frame, kWhite) > 400 * 300 / 2);
        QVERIFY(frameprobe::Count(frame, kMarkerGrey, 2, kSceneArea) > 20);
        QVERIFY(frameprobe::Count(frame, kBlack, 2, kSceneArea) > 200);
        QCOMPARE(frameprobe::Count(frame, kYellow), 0);
        QCOMPARE(frameprobe::Count(frame, kRed), 0); // a lattice at rest has no forces
        QCOMPARE(frameprobe::Count(frame, kGreen), 0);

        // Node 48 is the front corner (-1, -1, 0.5); 63 and 60 are front corners on top.
        v.Session().Mesh()->m_nodes[48].m_fixed = true;
        v.Session().Mesh()->m_nodes[63].m_totalForce.Set(0.4f, 0.0f, 0.0f);
        v.Session().Mesh()->m_nodes[60].m_externalForce.Set(0.0f, 0.4f, 0.0f);
        v.RequestRedraw();
        frame = v.Frame();
        QVERIFY(frameprobe::Count(frame, kYellow) > 3);
        QVERIFY(frameprobe::Count(frame, kRed) > 20);
        QVERIFY(frameprobe::Count(frame, kGreen) > 20);
        for (int i = 0; i < v.Session().Mesh()->m_nodeCount; ++i) {
            QVERIFY(!v.Session().Mesh()->m_nodes[i].m_visited);
        }
    }

    void anObstacleIsDrawnGrey() {
        TestView& v = *m_view;
        v.Session().ReleaseMesh().reset();
        BodyRequest obstacle;
        obstacle.source = BodySource::Lattice(4, 4, 4);
        obstacle.parameters = v.Session().Parameters();
        obstacle.fixed = true;
        QVERIFY(v.Session().AddBody(obstacle).error.empty());
        QVERIFY(v.Session().Bodies().bodies.at(0).fixed);
        v.RequestRedraw();
        const QImage frame = v.Frame();
        // Springs and markers alike, not the yellow of a fixed node nor a net's black.
        QVERIFY(frameprobe::Count(frame, kObstacleGrey, 2, kSceneArea) > 200);
        QCOMPARE(frameprobe::Count(frame, kYellow), 0);
        QCOMPARE(frameprobe::Count(frame, kBlack, 2, kSceneArea), 0);

        // Its lit surface is grey too: no pixel of the scene has a colour.
        v.SetDrawMode(DrawMode::Surface);
        const QImage surface = v.Frame();
        int coloured = 0;
        int lit = 0;
        for (int y = kSceneArea.top(); y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const QColor c(surface.pixel(x, y));
                lit += c != kWhite ? 1 : 0;
                coloured += std::abs(c.red() - c.blue()) > 8 ? 1 : 0;
            }
        }
        QVERIFY(v.Picture().Surface().TriangleCount() > 0);
        QVERIFY(lit > 2000);
        QCOMPARE(coloured, 0);
        v.SetDrawMode(DrawMode::Mesh);
    }

    void meshWithoutNodesDrawsNothing() {
        TestView& v = *m_view;
        v.Session().ReleaseMesh().reset();
        v.Session().TakeMesh(std::make_unique<CMesh>(0, 0, 0, 1.0f));
        v.RequestRedraw();
        const QImage frame = v.Frame();
        QCOMPARE(frameprobe::Count(frame, kWhite, 0, kSceneArea), 400 * 270); // all of the scene
    }

    void overlayShowsTheTimeAtTopLeft() {
        TestView& v = *m_view;
        const QImage atZero = v.Frame();
        QVERIFY(frameprobe::Count(atZero, kBlack, 60, QRect(0, 0, 200, 20)) > 30);
        v.Session().Submit(command::SetTime{12.5f});
        const QImage later = v.Frame();
        QVERIFY(!frameprobe::SameOutside(atZero, later));
        QVERIFY(frameprobe::SameOutside(atZero, later, kOverlayArea));
    }

    void throttleKeepsTheLastFrameForATenthOfASecond() {
        TestView& v = *m_view;
        const QImage drawn = v.Frame();
        const int frames = v.DrawnFrameCount();

        v.m_angleY = 40.0f;
        v.Session().Dirty() = true;
        v.now += 100; // exactly 0.1 s is still too soon
        QImage shown = v.PaintNow();
        QCOMPARE(v.DrawnFrameCount(), frames);
        QVERIFY(frameprobe::SameOutside(drawn, shown)); // overlay included
        QVERIFY(v.Session().Dirty()); // the rebuild waits for the next drawn frame

        v.now += 1;
        shown = v.PaintNow();
        QCOMPARE(v.DrawnFrameCount(), frames + 1);
        QVERIFY(!frameprobe::SameOutside(drawn, shown, kOverlayArea));
        QVERIFY(!v.Session().Dirty());
    }

    void changedMeshTurnedAwayIsDrawnWhenTheFrameIsDue() {
        TestView& v = *m_view;
        v.Frame();
        const int frames = v.DrawnFrameCount();

        // Nothing changed since the last frame: the turned-away paint is not repeated.
        v.now += 50;
        v.PaintNow();
        v.now += 100;
        QTest::qWait(300);
        QCOMPARE(v.DrawnFrameCount(), frames);

        // The mesh changed: one later paint draws it without another request.
        v.Frame();
        const int before = v.DrawnFrameCount();
        v.Session().Dirty() = true;
        v.now += 50;
        v.PaintNow();
        QCOMPARE(v.DrawnFrameCount(), before);
        v.now += 100;
        QTRY_COMPARE(v.DrawnFrameCount(), before + 1);
        QVERIFY(!v.Session().Dirty());
    }

    // After input that the throttle turned away, the view shows the current
    // picture once the frame is due, without any further input.
    void pictureCatchesUpAfterInputBursts_data() {
        QTest::addColumn<int>("input");
        QTest::newRow("quick drag") << 0;
        QTest::newRow("single shrink") << 1;
        QTest::newRow("resize burst") << 2;
    }

    void pictureCatchesUpAfterInputBursts() {
        QFETCH(int, input);
        TestView& v = *m_view;
        v.Frame();
        const int before = v.DrawnFrameCount();
        auto resizeTo = [&v](QSize size) {
            v.resize(size);
            QTRY_COMPARE(v.size(), size);
            QTest::qWait(20);
        };
        switch (input) {
        case 0: // left-button drag, every move within the throttle interval
            v.now += 200;
            for (int step = 1; step <= 6; ++step) {
                SendMove(v, QPoint(100 + 15 * step, 100 + 5 * step), Qt::LeftButton);
                v.now += 10;
            }
            QCOMPARE(v.DrawnFrameCount(), before + 1); // only the first move was drawn
            break;
        case 1: // a shrink is drawn at once with the old projection; the new one must follow
            v.now += 200;
            resizeTo(QSize(360, 280));
            break;
        case 2: // dragging a window border: every paint of the burst turned away
            for (const QSize size : {QSize(420, 310), QSize(450, 330), QSize(380, 340),
                                     QSize(470, 290), QSize(440, 320)}) {
                v.now += 10;
                resizeTo(size);
            }
            QCOMPARE(v.DrawnFrameCount(), before);
            break;
        }
        QTest::qWait(50); // the paints Qt still owes the input, all within the interval
        const int afterInput = v.DrawnFrameCount();
        v.now += 200;
        QTRY_COMPARE(v.DrawnFrameCount(), afterInput + 1);
        const QImage shown = v.PaintNow(); // too soon to draw: what the view shows
        QCOMPARE(v.DrawnFrameCount(), afterInput + 1);
        const QImage current = v.Frame();
        QVERIFY(frameprobe::Count(current, kBlack, 2, kSceneArea) > 200);
        QVERIFY(frameprobe::SameOutside(shown, current));
    }

    // "Flüssige Darstellung": a drag with the simulation stopped draws every
    // move; while the body changes, the throttle holds as without it.
    void smoothTurningDrawsEveryMoveOfAStillBody() {
        TestView& v = *m_view;
        v.Frame();
        v.SetSmoothTurning(true);
        v.now += 200;
        int before = v.DrawnFrameCount();
        for (int step = 1; step <= 6; ++step) {
            SendMove(v, QPoint(100 + 15 * step, 100 + 5 * step), Qt::LeftButton);
            v.now += 10;
        }
        QCOMPARE(v.DrawnFrameCount(), before + 6);
        v.now += 200;
        before = v.DrawnFrameCount();
        for (int step = 1; step <= 6; ++step) {
            v.Session().Dirty() = true; // a pass has moved the body
            SendMove(v, QPoint(200 - 15 * step, 100 + 5 * step), Qt::LeftButton);
            v.now += 10;
        }
        QCOMPARE(v.DrawnFrameCount(), before + 1);
        v.SetSmoothTurning(false);
    }

    void floorListIsBuiltOnceAndMovesOnlyAfterDeletion() {
        TestView& v = *m_view;
        QCOMPARE(frameprobe::Count(v.Frame(), kFloorGrey, 2, kSceneArea), 0);

        v.BuildFloorList(-2.01f);
        const int list = v.m_floorList;
        QVERIFY(list != -1);
        const QImage low = v.Frame();
        const int lowTop = frameprobe::TopRow(low, kFloorGrey, 2, kSceneArea);
        QVERIFY(lowTop > 150); // below the middle of the view
        QVERIFY(frameprobe::Count(low, kFloorGrey, 2, kSceneArea) > 2000);

        v.BuildFloorList(-1.5f);
        QCOMPARE(v.m_floorList, list);
        QCOMPARE(frameprobe::TopRow(v.Frame(), kFloorGrey, 2, kSceneArea), lowTop);

        v.DeleteFloorList();
        QCOMPARE(v.m_floorList, -1);
        QCOMPARE(frameprobe::Count(v.Frame(), kFloorGrey, 2, kSceneArea), 0);

        v.BuildFloorList(-1.5f);
        const int highTop = frameprobe::TopRow(v.Frame(), kFloorGrey, 2, kSceneArea);
        QVERIFY(highTop >= 0 && highTop < lowTop);

        // Replacing the mesh leaves the floor alone.
        v.Session().ReleaseMesh().reset();
        v.Session().TakeMesh(std::make_unique<CMesh>(2, 2, 2, 1.0f));
        v.RequestRedraw();
        QCOMPARE(frameprobe::TopRow(v.Frame(), kFloorGrey, 2, kSceneArea), highTop);
    }

    void texturedSurfaceShowsThePictureOncePerQuad() {
        TestView& v = *m_view;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string bmp = dir.filePath("bands.bmp").toStdString();
        const std::string mesh = dir.filePath("cylinder.dat").toStdString();
        WriteTwoBandBmp(bmp, 8);
        WriteCylinder(mesh, bmp);

        // Read outside any GL callback: the picture uploads the bitmap when it first draws it.
        v.Session().ReleaseMesh().reset();
        v.Session().TakeMesh(ReadMeshFile(mesh, 1.5f, 0.4f, 0.0f));
        QCOMPARE(v.Session().Mesh()->m_error, static_cast<std::int32_t>(Ok));
        QVERIFY(v.Session().Mesh()->m_texture != nullptr);
        QCOMPARE(v.Session().Mesh()->m_quadCount, 16);
        v.BuildFloorList(-2.01f);
        v.RequestRedraw();
        const QImage frame = v.Frame();

        QVERIFY(frameprobe::Count(frame, kBlue, 40) > 1500);
        // Texturing is confined to the surface: floor and markers keep their colours.
        QVERIFY(frameprobe::Count(frame, kFloorGrey, 2, kSceneArea) > 2000);
        QVERIFY(frameprobe::Count(frame, kMarkerGrey, 2, kSceneArea) > 5);

        // Two quads are stacked in every column of the surface; each shows the
        // picture upright, so from the bottom: blue, magenta, blue, magenta.
        const std::vector<int> reds = TexturedRedsBottomUp(frame, 200 + 25);
        QVERIFY(reds.size() > 60);
        QVERIFY(reds[reds.size() / 10] < 64);
        QVERIFY(reds[reds.size() * 4 / 10] > 191);
        QVERIFY(reds[reds.size() * 6 / 10] < 64);
        QVERIFY(reds[reds.size() * 9 / 10] > 191);

        // A lattice in its place draws untextured.
        v.Session().ReleaseMesh().reset();
        v.Session().TakeMesh(std::make_unique<CMesh>(4, 4, 4, 0.2f));
        v.Session().Mesh()->BuildLattice(true, 1.5f, 0.4f, 0.0f);
        v.RequestRedraw();
        QCOMPARE(frameprobe::Count(v.Frame(), kBlue, 40), 0);
    }

    void resizeFollowsPositiveHeightsAndRepaintsWhenShrinking() {
        TestView& v = *m_view;
        auto projection = [&v] {
            v.makeCurrent();
            std::array<GLdouble, 16> m{};
            glGetDoublev(GL_PROJECTION_MATRIX, m.data());
            return m;
        };
        auto viewport = [&v] {
            v.makeCurrent();
            std::array<GLint, 4> vp{};
            glGetIntegerv(GL_VIEWPORT, vp.data());
            return vp;
        };
        const auto before = projection();
        const auto viewportBefore = viewport();
        QVERIFY(qAbs(before[5] / before[0] - 400.0 / 300.0) < 1e-6); // aspect of 400 x 300

        v.now += 200;
        const int frames = v.DrawnFrameCount();
        v.OnSize(300, 0); // minimised: nothing changes, nothing is drawn
        QCOMPARE(projection(), before);
        QCOMPARE(viewport(), viewportBefore);
        QCOMPARE(v.m_clientRect.right, 400);
        QCOMPARE(v.m_clientRect.bottom, 300);
        QCOMPARE(v.DrawnFrameCount(), frames);

        v.OnSize(500, 250); // wider but lower: a shrink, repainted at once
        QCOMPARE(v.DrawnFrameCount(), frames + 1);
        QCOMPARE(v.m_clientRect.right, 500);
        QCOMPARE(v.m_clientRect.bottom, 250);
        QCOMPARE(viewport()[3], 250);
        const auto wide = projection();
        QVERIFY(qAbs(wide[5] / wide[0] - 2.0) < 1e-6);

        v.now += 200;
        v.OnSize(600, 400); // growing in both directions: no repaint here
        QCOMPARE(v.DrawnFrameCount(), frames + 1);
        const auto grown = projection();
        QVERIFY(qAbs(grown[5] / grown[0] - 1.5) < 1e-6);
    }

    void mouseMovesTurnShiftAndZoomAndAlwaysRepaint() {
        TestView& v = *m_view;
        v.Frame();
        const int frames = v.DrawnFrameCount();
        auto move = [&v](QPoint at, Qt::MouseButtons buttons) {
            v.now += 200;
            SendMove(v, at, buttons);
        };

        // The first move counts from (0, 0).
        move(QPoint(10, 20), Qt::LeftButton);
        QCOMPARE(v.m_angleY, 1.0f);
        QCOMPARE(v.m_angleX, 2.0f);
        QCOMPARE(v.DrawnFrameCount(), frames + 1);

        move(QPoint(30, 10), Qt::RightButton);
        QCOMPARE(v.m_shiftX, static_cast<float>(0.005 * -20));
        QCOMPARE(v.m_shiftY, static_cast<float>(0.005 * 10));

        move(QPoint(40, 20), Qt::MiddleButton);
        QCOMPARE(v.m_angleZ, 1.0f);
        QCOMPARE(v.m_scale, static_cast<float>(1.0 - 0.02));

        v.Session().Dirty() = false;
        move(QPoint(0, 0), Qt::NoButton); // no camera change, still a repaint
        QCOMPARE(v.m_angleY, 1.0f);
        QCOMPARE(v.m_scale, static_cast<float>(1.0 - 0.02));
        QCOMPARE(v.DrawnFrameCount(), frames + 4);
        QVERIFY(!v.Session().Dirty());
        move(QPoint(10, 0), Qt::LeftButton);
        QCOMPARE(v.m_angleY, 2.0f); // the button-less move was remembered
    }

    void ctrlHoverMarksTheNodeWithoutRebuildingThePicture() {
        TestView& v = *m_view;
        const QColor highlightBlue(0, 115, 255);
        const CVector& corner = v.Session().Mesh()->Nodes()[0].m_position;
        const ProjectedPoint seen =
            ProjectToScreen(v.Geometry(), {corner[0], corner[1], corner[2]});
        const QPoint pixel(qRound(seen.x), qRound(seen.y));
        QCOMPARE(frameprobe::Count(v.Frame(), highlightBlue), 0);

        // The marker is no part of the mesh picture: a turned-away paint
        // leaves the picture alone, and the next frame shows the marker.
        v.Session().Dirty() = false;
        SendMove(v, pixel, Qt::NoButton, Qt::ControlModifier);
        QVERIFY(v.HoveredNode() >= 0);
        QVERIFY(!v.Session().Dirty());
        QVERIFY(frameprobe::Count(v.Frame(), highlightBlue) > 50);

        SendMove(v, pixel, Qt::NoButton);
        QCOMPARE(v.HoveredNode(), -1);
        QVERIFY(!v.Session().Dirty());
        QCOMPARE(frameprobe::Count(v.Frame(), highlightBlue), 0);
    }

    void earlyInitialisationInItsWindowShowsOnScreen() {
        m_view.reset();
        QMainWindow window;
        auto* view = new TestView;
        window.setCentralWidget(view);
        window.resize(400, 300);
        view->EnsureInitialized();
        QVERIFY(view->IsSceneReady());
        QVERIFY(view->Session().Mesh() != nullptr);
        QCOMPARE(view->DrawnFrameCount(), 0); // the off-screen initialisation drew nothing

        // A mesh opened before the window is shown, as from the command line.
        view->Session().ReleaseMesh().reset();
        view->Session().TakeMesh(std::make_unique<CMesh>(2, 2, 2, 1.0f));
        view->Session().Mesh()->BuildLattice(false, 1.5f, 0.4f, 0.0f);
        view->Session().Dirty() = true;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(view->DrawnFrameCount() >= 1);
        // The compositor puts the frame on screen a little later; a loaded machine may take a
        // while.
        const QPoint corner = view->mapTo(&window, QPoint(view->width() - 5, view->height() - 5));
        const auto onScreen = [&] {
            const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
            return QColor(screen.pixel(corner)) == kWhite &&
                   frameprobe::Count(screen, kMarkerGrey) > 3;
        };
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(), 3000);
    }

    void toolbarMovedToAnotherEdgeEndsInTheCurrentPicture() {
        m_view.reset();
        QMainWindow window;
        auto* view = new TestView;
        window.setCentralWidget(view);
        auto* toolBar = new QToolBar(&window);
        toolBar->addAction(QStringLiteral("Propagieren"));
        window.addToolBar(Qt::TopToolBarArea, toolBar);
        window.resize(420, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->Frame();
        const QSize before = view->size();

        window.addToolBar(Qt::LeftToolBarArea, toolBar); // the view gets another size
        QTRY_VERIFY(view->size() != before);
        QTest::qWait(50); // its paints come within the interval and are turned away
        const int afterMove = view->DrawnFrameCount();
        view->now += 200;
        QTRY_COMPARE(view->DrawnFrameCount(), afterMove + 1);
        const QImage shown = view->PaintNow();
        const QImage current = view->Frame();
        QVERIFY(frameprobe::Count(current, kBlack, 2, kSceneArea) > 200);
        QVERIFY(frameprobe::SameOutside(shown, current));
    }

    void contextRecreatedOnReparentingKeepsTheScene() {
        TestView& v = *m_view;
        v.BuildFloorList(-2.01f);
        v.Session().Submit(command::SetTime{3.0f});
        const CMesh* mesh = v.Session().Mesh();

        QMainWindow window;
        window.setCentralWidget(m_view.release()); // the window owns the view now
        window.resize(420, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(v.Session().Mesh(), mesh);
        QCOMPARE(v.Session().SimulationTime(), 3.0f);
        const QImage frame = v.Frame();
        QVERIFY(frameprobe::Count(frame, kFloorGrey, 2, kSceneArea) > 2000);
        QVERIFY(frameprobe::Count(frame, kMarkerGrey, 2, kSceneArea) > 20);
    }
};

// Set-up failures need views of their own, created before they are shown.
class SceneViewFailureTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsReportedAndTheViewStaysEmpty_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no format") << static_cast<int>(TestView::SetupFailure::ChoosePixelFormat)
                                   << QStringLiteral("ChoosePixelFormat failed");
        QTest::newRow("not settable") << static_cast<int>(TestView::SetupFailure::SetPixelFormat)
                                      << QStringLiteral("SetPixelFormat failed");
    }

    void failureIsReportedAndTheViewStaysEmpty() {
        QFETCH(int, failure);
        QFETCH(QString, message);
        TestView view;
        view.failure = static_cast<TestView::SetupFailure>(failure);
        MessageBoxAnswerer answerer;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(answerer.text, message);
        QCOMPARE(answerer.caption, QStringLiteral("Gelvora Test"));
        QCOMPARE(answerer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QVERIFY(!view.IsSceneReady());
        QVERIFY(view.Session().Mesh() == nullptr);
        view.BuildFloorList(-2.0f);
        QCOMPARE(view.m_floorList, -1);
        view.RequestRedraw();
        view.Frame();
        view.EnsureInitialized(); // no second attempt, no second message
        QCOMPARE(view.DrawnFrameCount(), 0);
        QCOMPARE(answerer.text, message);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Gelvora Test"));
    int status = 0;
    {
        SceneViewTest scene;
        status |= QTest::qExec(&scene, argc, argv);
    }
    {
        SceneViewFailureTest failures;
        status |= QTest::qExec(&failures, argc, argv);
    }
    KeepGlDriverLoaded();
    return status;
}

#include "SceneViewTest.moc"
