// The drawing modes in a real window: the lit surface of a lattice and of an
// imported body, what stays above it, the way back to today's frame, and the
// wheel's zoom.

#include "FrameProbe.h"
#include "KeepGlDriverLoaded.h"
#include "TestView.h"
#include "meshfile/MeshReader.h"
#include "meshfile/import/Import.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/cut/Cut.h"
#include "render/overlay/StrainBar.h"
#include "render/pictures/MeshPicture.h"
#include "render/view/SceneView.h"
#include "session/bodies/AppendBody.h"

#include <QApplication>
#include <QDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>
#include <set>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);
const QRect kSceneArea(0, 30, 1000, 1000);
const QRect kBelowTheBars(0, 70, 1000, 1000); // the scene below the strain bars

// Pixels of the lit surface: its flesh colour (red above green above blue)
// in some shade, never the white background or a grey marker.
struct SurfacePixels {
    int count = 0;
    int shades = 0; // distinct red values: the light falls differently on different faces
};

SurfacePixels LitPixels(const QImage& frame) {
    SurfacePixels lit;
    std::set<int> reds;
    for (int y = kSceneArea.top(); y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c(frame.pixel(x, y));
            if (c.red() > c.green() + 20 && c.green() > c.blue() + 5) {
                ++lit.count;
                reds.insert(c.red());
            }
        }
    }
    lit.shades = static_cast<int>(reds.size());
    return lit;
}

void Wheel(QWidget& view, int eighths) {
    const QPointF at(200, 150);
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

} // namespace

class SurfaceModeTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestView> m_view;

    // Turned so that three faces of the default lattice face the camera.
    void TurnCamera() {
        m_view->m_angleY = 35.0f;
        m_view->m_angleX = 25.0f;
        m_view->m_scale = 0.6f;
    }

private slots:
    void init() {
        m_view = std::make_unique<TestView>();
        m_view->resize(400, 300);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(m_view->IsSceneReady());
        QCOMPARE(m_view->GetDrawMode(), DrawMode::Mesh);
        TurnCamera();
    }
    void cleanup() { m_view.reset(); }

    void latticeSurfaceIsLitAndItsMarkersAndForcesStayAbove() {
        TestView& v = *m_view;
        const QImage mesh = v.Frame();
        QCOMPARE(LitPixels(mesh).count, 0);

        v.SetDrawMode(DrawMode::Surface);
        QImage frame = v.Frame();
        const SurfacePixels lit = LitPixels(frame);
        QVERIFY(lit.count > 5000);
        QVERIFY(lit.shades >= 3); // three faces, turned differently to the lamp
        QCOMPARE(frameprobe::Count(frame, kBlack, 2, kSceneArea), 0); // no springs

        // The normals follow the nodes: a bulge on the top face (node 45) shades smoothly.
        const CVector top = v.Session().Mesh()->m_nodes[45].m_position;
        v.Session().Mesh()->m_nodes[45].m_position.Set(top[0], top[1] + 0.6f, top[2]);
        v.RequestRedraw();
        QVERIFY(LitPixels(v.Frame()).shades > 10);
        v.Session().Mesh()->m_nodes[45].m_position = top;
        v.RequestRedraw();
        frame = v.Frame();
        QCOMPARE(LitPixels(frame).shades, lit.shades);

        // Node 0 is the corner (-1.5, -1.5, -1.5) at the back, hidden by the surface:
        // its fixed marker and its external force are drawn over it.
        // A marker large enough to count.
        v.SetNodeSize(0.15f);
        v.Session().Submit(command::SetNodeFixed{0, true});
        v.Session().Submit(command::SetNodeForce{0, {0.0f, 0.8f, 0.0f}});
        v.RequestRedraw();
        frame = v.Frame();
        QVERIFY(frameprobe::Count(frame, kYellow, 2, kSceneArea) > 3);
        QVERIFY(frameprobe::Count(frame, kGreen, 2, kSceneArea) > 20);

        // Both: the springs on the surface, and the lit faces between them.
        v.SetDrawMode(DrawMode::MeshAndSurface);
        frame = v.Frame();
        QVERIFY(frameprobe::Count(frame, kBlack, 2, kSceneArea) > 200);
        QVERIFY(LitPixels(frame).count > 2000);
    }

    void backToMeshDrawsTodaysFramePixelForPixel() {
        TestView& v = *m_view;
        const QImage before = v.Frame();
        for (const DrawMode mode : {DrawMode::Surface, DrawMode::MeshAndSurface}) {
            v.SetDrawMode(mode);
            QVERIFY(before != v.Frame());
            v.SetDrawMode(DrawMode::Mesh);
            QCOMPARE(v.Frame(), before);
        }
        // A body without a surface keeps its net in every mode.
        auto flat = std::make_unique<CMesh>(3, 3, 1, 0.2f);
        flat->BuildLattice(true, 1.5f, 0.4f, 0.0f);
        v.Session().TakeMesh(std::move(flat));
        v.RequestRedraw();
        const QImage net = v.Frame();
        v.SetDrawMode(DrawMode::Surface);
        QCOMPARE(v.Frame(), net);
        v.SetDrawMode(DrawMode::Mesh);

        QCOMPARE(NextDrawMode(DrawMode::Mesh), DrawMode::Surface);
        QCOMPARE(NextDrawMode(DrawMode::Surface), DrawMode::MeshAndSurface);
        QCOMPARE(NextDrawMode(DrawMode::MeshAndSurface), DrawMode::Mesh);
    }

    // The default lattice with a small lattice hidden inside it is drawn as the
    // lattice alone, pixel for pixel, whole and after a cut across its last
    // corner: its sides of quads, their smooth groups and the quads the cut takes.
    void latticeInAWorldIsDrawnAsAlone() {
        TestView& v = *m_view;
        const MeshSnapshot lattice = TakeSnapshot(*v.Session().Mesh());
        const auto count = static_cast<std::int32_t>(lattice.nodes.size());
        QVERIFY(count > 8);
        double middle[3] = {0.0, 0.0, 0.0};
        for (const NodeSnapshot& node : lattice.nodes) {
            for (int k = 0; k < 3; ++k) {
                middle[k] += double{node.position[k]} / count;
            }
        }
        // Half way from the corner to its neighbour along x, facing the middle:
        // only the corner's springs cross it.
        const float* at = lattice.nodes[count - 1].position;
        const float* next = lattice.nodes[count - 2].position;
        CutPlane corner;
        double length = 0.0;
        for (int k = 0; k < 3; ++k) {
            corner.point[k] = 0.5 * (double{at[k]} + next[k]);
            corner.normal[k] = middle[k] - at[k];
            length += corner.normal[k] * corner.normal[k];
        }
        for (double& n : corner.normal) {
            n /= std::sqrt(length);
        }
        v.SetDrawMode(DrawMode::Surface);
        const QImage whole = v.Frame();
        QVERIFY(CutByPlane(*v.Session().Mesh(), corner) > 0);
        v.RequestRedraw();
        const QImage cut = v.Frame();
        QVERIFY(cut != whole);

        auto inside = std::make_unique<CMesh>(2, 2, 2, 0.2f);
        inside->BuildLattice(true, 1.5f, 0.4f, 0.0f);
        for (std::int32_t n = 0; n < inside->m_nodeCount; ++n) {
            const CVector p = inside->Nodes()[n].m_position;
            inside->Nodes()[n].m_position.Set(static_cast<float>(middle[0] + 0.1 * p[0]),
                                              static_cast<float>(middle[1] + 0.1 * p[1]),
                                              static_cast<float>(middle[2] + 0.1 * p[2]));
        }
        BodyTable bodies;
        AppendedWorld world = AppendBody(BuildMesh(lattice).get(), std::move(inside), bodies,
                                         {"innen", 0, 0, false, {}});
        QVERIFY(world.mesh != nullptr);
        v.Session().TakeMesh(std::move(world.mesh));
        v.RequestRedraw();
        QCOMPARE(v.Frame(), whole);
        QVERIFY(CutByPlane(*v.Session().Mesh(), corner) > 0);
        v.RequestRedraw();
        QCOMPARE(v.Frame(), cut);
    }

    void importedBodyShowsItsOwnSurface() {
        TestView& v = *m_view;
        ImportedBody body = ImportBody(GELVORA_SOURCE_DATA_DIR "/import/cube-4.1.msh", {});
        QVERIFY2(body.mesh != nullptr, body.error.c_str());
        QCOMPARE(body.mesh->m_surfaceTriangles.size(), 3 * body.surface.size());
        QVERIFY(!body.surface.empty());
        v.Session().TakeMesh(std::move(body.mesh));
        v.SetDrawMode(DrawMode::Surface);
        v.RequestRedraw();
        const SurfacePixels lit = LitPixels(v.Frame());
        QVERIFY(lit.count > 5000);
        QVERIFY(lit.shades > 10);
    }

    void texturedBodyIsLitWithItsPictureAndLeavesTheNetAsItWas() {
        TestView& v = *m_view;
        const QString here = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(GELVORA_SOURCE_DATA_DIR)); // the texture's name is relative
        auto body =
            ReadMeshFile(GELVORA_SOURCE_DATA_DIR "/gall bladder (full).dat", 1.5f, 0.4f, 0.0f);
        QDir::setCurrent(here);
        QVERIFY(body->m_texture != nullptr);
        QVERIFY(body->m_quadCount > 0);
        v.Session().TakeMesh(std::move(body));
        v.m_scale = 1.0f;
        v.RequestRedraw();
        const QImage net = v.Frame();

        v.SetDrawMode(DrawMode::Surface);
        const QImage surface = v.Frame();
        std::set<QRgb> colours;
        int covered = 0;
        for (int y = kSceneArea.top(); y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (QColor(surface.pixel(x, y)) != kWhite) {
                    ++covered;
                    colours.insert(surface.pixel(x, y));
                }
            }
        }
        QVERIFY(covered > 3000);
        QVERIFY(colours.size() > 200); // the picture, shaded by the light
        QCOMPARE(frameprobe::Count(surface, kBlack, 2, kSceneArea), 0);

        // The net's surface is drawn as before: the texture still replaces its colour.
        v.SetDrawMode(DrawMode::Mesh);
        QCOMPARE(v.Frame(), net);
    }

    void strainColoursShowStretchAndGoBackPixelForPixel() {
        TestView& v = *m_view;
        QCOMPARE(v.StrainColours(), false);
        // Corner 63 pulled out, corner 0 pushed in: stretched and compressed springs.
        CVectorView& out = v.Session().Mesh()->m_nodes[63].m_position;
        out.Set(out[0] + 0.6f, out[1], out[2]);
        CVectorView& in = v.Session().Mesh()->m_nodes[0].m_position;
        in.Set(in[0] + 0.25f, in[1] + 0.25f, in[2] + 0.25f);
        v.RequestRedraw();
        const QImage plain = v.Frame();
        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        QCOMPARE(frameprobe::Count(plain, red, 60, kSceneArea), 0);

        v.SetStrainColours(true);
        const QImage strain = v.Frame();
        QVERIFY(frameprobe::Count(strain, red, 60, kSceneArea) > 40);
        QVERIFY(frameprobe::Count(strain, blue, 60, kSceneArea) > 20);
        // The colour bar in the top-right corner runs from blue to red.
        const QRect corner(strain.width() - 200, 0, 200, 60);
        QVERIFY(frameprobe::Count(strain, red, 2, corner) > 10);
        QVERIFY(frameprobe::Count(strain, blue, 2, corner) > 10);

        // On the surface the faces take their sides' colours, without the flesh colour.
        v.SetDrawMode(DrawMode::Surface);
        const QImage faces = v.Frame();
        QCOMPARE(LitPixels(faces).count, 0);
        v.SetDrawMode(DrawMode::Mesh);

        v.SetStrainColours(false);
        QCOMPARE(v.Frame(), plain);
    }

    // An elastic body shows its elements' largest principal strain on their
    // own scale, a tenth of the springs': a stretch the springs show dimly
    // is full red on it, on the net and on the surface, with the elements' bar.
    void strainColoursOfAnElasticBodyShowItsElementsOnTheirScale() {
        TestView& v = *m_view;
        const QColor red(255, 0, 0);
        int shown[2] = {0, 0};
        for (const fem::MaterialKind material :
             {fem::MaterialKind::Springs, fem::MaterialKind::Elastic}) {
            SimulationParameters p;
            p.material = material;
            std::unique_ptr<CMesh> mesh = NewLatticeFrom(p);
            // Corner 63 pulled out by 0.1 of the lattice's 2/3 spacing.
            CVectorView& out = mesh->m_nodes[63].m_position;
            out.Set(out[0] + 0.1f, out[1], out[2]);
            v.Session().TakeMesh(std::move(mesh));
            v.SetStrainColours(true);
            v.RequestRedraw();
            const QImage strain = v.Frame();
            shown[material == fem::MaterialKind::Elastic ? 1 : 0] =
                frameprobe::Count(strain, red, 60, kBelowTheBars);
            QCOMPARE(v.Picture().HasElasticBody(), material == fem::MaterialKind::Elastic);
            // The bar in the top-right corner.
            const QRect corner(strain.width() - 200, 0, 200, 60);
            QVERIFY(frameprobe::Count(strain, red, 2, corner) > 10);
            v.SetStrainColours(false);
        }
        QCOMPARE(shown[0], 0);
        QVERIFY(shown[1] > 40);
        // On the surface too, the faces at the corner take the elements' colour.
        v.SetDrawMode(DrawMode::Surface);
        v.SetStrainColours(true);
        QVERIFY(frameprobe::Count(v.Frame(), QColor(230, 13, 13), 40, kBelowTheBars) > 40);
        v.SetStrainColours(false);
        v.SetDrawMode(DrawMode::Mesh);
        // The bar names its scale and its strains.
        const QImage bar = StrainBarImage(v.font(), 1.0, StrainScale::Elements);
        QVERIFY(bar.text(QStringLiteral("title")).contains(QStringLiteral("ε₁")));
        QVERIFY(!IsStrainBarCurrent(bar, 1.0, StrainScale::Springs));
    }

    void aPullOnATexturedBodyIsDrawnAboveItsSurface() {
        TestView& v = *m_view;
        const QString here = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(GELVORA_SOURCE_DATA_DIR)); // the texture's name is relative
        auto body =
            ReadMeshFile(GELVORA_SOURCE_DATA_DIR "/gall bladder (full).dat", 1.5f, 0.4f, 0.0f);
        QDir::setCurrent(here);
        QVERIFY(body->m_texture != nullptr);
        // The node farthest from the eye, pulled through the body towards it.
        int back = 0;
        for (int n = 0; n < body->m_nodeCount; ++n) {
            if (body->m_nodes[n].m_position[2] < body->m_nodes[back].m_position[2]) {
                back = n;
            }
        }
        v.Session().TakeMesh(std::move(body));
        v.m_angleY = 0.0f;
        v.m_angleX = 0.0f;
        v.m_scale = 1.0f;
        v.RequestRedraw();
        const QImage before = v.Frame();

        QVERIFY(v.Session().StartPull(back));
        QVERIFY(v.Session().AimPull([](const CSession::Point3& p) {
            return std::optional<CSession::Point3>({p[0] + 0.5, p[1] + 0.3, p[2] + 0.4});
        }));
        v.RequestRedraw();
        const QImage pulled = v.Frame();
        QVERIFY(frameprobe::Count(pulled, kGreen, 2, kSceneArea) > 30); // hidden: 1 pixel

        QVERIFY(v.Session().EndPull());
        v.RequestRedraw();
        QCOMPARE(v.Frame(), before);
    }

    void aCutTakesTheTexturedQuadsItCrossesAndTheFrameShowsIt() {
        TestView& v = *m_view;
        const QString here = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(GELVORA_SOURCE_DATA_DIR)); // the texture's name is relative
        auto body =
            ReadMeshFile(GELVORA_SOURCE_DATA_DIR "/gall bladder (full).dat", 1.5f, 0.4f, 0.0f);
        QDir::setCurrent(here);
        QVERIFY(body->m_texture != nullptr);
        const std::int32_t quads = body->m_quadCount;
        v.Session().TakeMesh(std::move(body));
        v.m_angleY = 0.0f;
        v.m_angleX = 0.0f;
        v.m_scale = 1.0f;
        v.RequestRedraw();
        const QImage whole = v.Frame();
        CMesh& mesh = *v.Session().Mesh();
        QCOMPARE(mesh.m_surface.Faces(mesh).quads.size(), 4u * quads);

        // Across the body at mid height: one ring of quads goes, the frame shows the gap.
        std::vector<CSpring*> across;
        for (int n = 0; n < mesh.m_nodeCount; ++n) {
            for (CSpring* spring : mesh.m_nodes[n].m_springs) {
                const float y1 = spring->m_node1->m_position[1] - 0.08f;
                const float y2 = spring->m_node2->m_position[1] - 0.08f;
                if (spring->m_node1 == &mesh.m_nodes[n] && (y1 > 0.0f) != (y2 > 0.0f)) {
                    across.push_back(spring);
                }
            }
        }
        QVERIFY(mesh.RemoveSprings(across) > 0);
        v.RequestRedraw();
        const QImage cut = v.Frame();
        QCOMPARE(mesh.m_surface.Faces(mesh).quads.size(), 4u * (quads - 12));
        QVERIFY(frameprobe::Count(cut, kWhite, 0, kSceneArea) >
                frameprobe::Count(whole, kWhite, 0, kSceneArea) + 500);
    }

    void wheelZoomsAsTheMiddleDragDoes() {
        TestView& v = *m_view;
        v.m_scale = 1.0f;
        const QImage before = v.Frame();
        v.now += 200;
        Wheel(v, 120); // one notch forward: as a middle drag of 60 pixels to the right
        QCOMPARE(v.m_scale, static_cast<float>(1.0 + 0.002 * 60));
        QVERIFY(v.PaintNow() != before);
        v.now += 200;
        Wheel(v, -240);
        QCOMPARE(v.m_scale, static_cast<float>(1.12 * (1.0 - 0.002 * 120)));
        Wheel(v, 0); // a sideways wheel leaves the scale alone
        QCOMPARE(v.m_scale, static_cast<float>(1.12 * (1.0 - 0.002 * 120)));
    }
};

QTEST_MAIN(SurfaceModeTest)
#include "SurfaceModeTest.moc"
