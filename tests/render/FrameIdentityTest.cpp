// The mesh picture against the drawing it replaced (ImmediateModeReference):
// the same pixels, in the same context, for the scenes the demonstrations and
// the commands show, each from two camera poses.

#include "ImmediateModeReference.h"
#include "KeepGlDriverLoaded.h"
#include "TestView.h"
#include "meshfile/MeshError.h"
#include "meshfile/MeshReader.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"

#include <GL/gl.h>
#include <QApplication>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

namespace {

// Travels through the test table as an int and is cast back in the test, which spares registering
// it as a Qt meta type.
enum class Scene { DefaultLattice, ForcesAndFixedNodes, TexturedGallBladder, CrashFloor };

constexpr CameraPose kStraight{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
// Every value differs from the neutral pose, so a swapped axis, a wrong sign or a lost shift moves
// pixels.
constexpr CameraPose kTurned{25.0f, 35.0f, -10.0f, 0.1f, -0.05f, 1.3f};

// A lattice of 5 x 4 x 3 with fixed nodes and forces of every kind: total and
// external force on one node, equal ones on another (red must win), and long
// lines that cross springs and markers.
void PutForcesAndFixedNodes(CMesh& mesh) {
    // The strides overlap on purpose of coverage: node 0 is fixed and has a total force, node 9
    // has both forces with different tips, and node 21 is fixed with both.
    CNode* nodes = mesh.Nodes();
    for (int i = 0; i < mesh.m_nodeCount; i += 7) {
        nodes[i].m_fixed = true;
    }
    for (int i = 0; i < mesh.m_nodeCount; i += 3) {
        nodes[i].m_totalForce.Set(0.05f * float(i % 5), -0.3f, 0.1f);
    }
    for (int i = 1; i < mesh.m_nodeCount; i += 4) {
        nodes[i].m_externalForce.Set(-0.2f, 0.02f * float(i % 9), 0.4f);
    }
    // Neither loop reaches node 10 (10 % 3 is 1, 10 % 4 is 2), so its two equal forces are set
    // here. The mesh must have at least 11 nodes.
    nodes[10].m_totalForce.Set(0.5f, 0.5f, 0.0f);
    nodes[10].m_externalForce.Set(0.5f, 0.5f, 0.0f);
}

// The Crash demonstration a few steps into its fall, with its floor.
std::unique_ptr<CMesh> CrashAfterSteps(const SimulationParameters& parameters, int steps) {
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(parameters);
    mesh->Rotate(30.0f, 30.0f, 30.0f);
    // A constant downward force on each node stands in for weight. It is set after the rotation,
    // so it points down in the turned lattice as well.
    for (int i = 0; i < mesh->m_nodeCount; ++i) {
        mesh->Nodes()[i].m_externalForce.Set(0.0f, -0.1f, 0.0f);
    }
    for (int s = 0; s < steps; ++s) {
        mesh->StepWithFloor(parameters.timeIncrement, parameters.minNodeForce, -2.0f);
    }
    return mesh;
}

// Reads the frame buffer of the current context, so the caller must have made the view's context
// current. Sizes are in device pixels: at a ratio of 2, a view 480 wide gives 960 columns.
std::vector<unsigned char> ReadPixels(TestView& view) {
    const qreal ratio = view.devicePixelRatioF();
    const int width = static_cast<int>(view.width() * ratio);
    const int height = static_cast<int>(view.height() * ratio);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    // Without row padding the data fills exactly width * height * 4 bytes, whatever alignment was
    // set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Compares red, green and blue and leaves out alpha. Both buffers must have the same size, as the
// loop follows the first one.
int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int differing = 0;
    for (std::size_t p = 0; p + 3 < a.size(); p += 4) {
        differing += (a[p] != b[p] || a[p + 1] != b[p + 1] || a[p + 2] != b[p + 2]) ? 1 : 0;
    }
    return differing;
}

int NonWhitePixels(const std::vector<unsigned char>& a) {
    int count = 0;
    for (std::size_t p = 0; p + 3 < a.size(); p += 4) {
        count += (a[p] != 255 || a[p + 1] != 255 || a[p + 2] != 255) ? 1 : 0;
    }
    return count;
}

} // namespace

class FrameIdentityTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this table with the test by the _data suffix. Four scenes in two poses give
    // eight rows, each run with a view of its own.
    void frameIsTheReferenceFramePixelForPixel_data() {
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("turned");
        const std::pair<const char*, Scene> scenes[] = {
            {"default lattice", Scene::DefaultLattice},
            {"forces and fixed nodes", Scene::ForcesAndFixedNodes},
            {"textured gall bladder", Scene::TexturedGallBladder},
            {"Crash floor", Scene::CrashFloor},
        };
        for (const auto& [name, scene] : scenes) {
            QTest::addRow("%s, straight", name) << int(scene) << false;
            QTest::addRow("%s, turned", name) << int(scene) << true;
        }
    }

    void frameIsTheReferenceFramePixelForPixel() {
        QFETCH(int, scene);
        QFETCH(bool, turned);
        TestView view;
        view.resize(480, 360);
        view.show();
        // The contents of a window not yet on screen are undefined, so pixels may be read only
        // after this.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.IsSceneReady());

        SimulationParameters parameters;
        switch (Scene(scene)) {
        // Keeps the mesh the view starts with.
        case Scene::DefaultLattice:
            break;
        case Scene::ForcesAndFixedNodes:
            parameters.sizeX = 5;
            parameters.sizeZ = 3;
            view.Session().TakeMesh(NewLatticeFrom(parameters));
            PutForcesAndFixedNodes(*view.Session().Mesh());
            break;
        case Scene::TexturedGallBladder:
            view.Session().TakeMesh(
                ReadMeshFile(std::string(GELVORA_SOURCE_DATA_DIR) + "/gall bladder (full).dat",
                             parameters.springConstant, parameters.damping, parameters.preTension));
            QCOMPARE(view.Session().Mesh()->m_error, static_cast<std::int32_t>(Ok));
            // Without a texture the reference skips the surface, and the scene would no longer
            // test it.
            QVERIFY(view.Session().Mesh()->m_texture != nullptr);
            break;
        case Scene::CrashFloor:
            view.Session().TakeMesh(CrashAfterSteps(parameters, 12));
            // Slightly below the -2.0 used in the steps, so that nodes at that level do not lie in
            // the plane of the drawn floor.
            view.BuildFloorList(-2.01f);
            break;
        }
        const CameraPose pose = turned ? kTurned : kStraight;
        view.SetPose(pose);
        view.RequestRedraw();
        view.Frame(); // the picture is rebuilt for the changed mesh
        // A session still dirty would mean that the picture shows an older mesh than the one the
        // reference is about to draw.
        QVERIFY(!view.Session().Dirty());

        view.makeCurrent();
        view.RenderScene(pose.angleY, pose.angleX, pose.angleZ, pose.shiftX, pose.shiftY,
                         pose.scale);
        // Has to be read before the reference is drawn, because that clears the same buffer.
        const std::vector<unsigned char> drawn = ReadPixels(view);
        reference::DrawFrame(*view.Session().Mesh(), view.NodeSize(), view.m_floorList,
                             view.m_distance, pose.angleY, pose.angleX, pose.angleZ, pose.shiftX,
                             pose.shiftY, pose.scale);
        const std::vector<unsigned char> expected = ReadPixels(view);

        // Two blank frames would also be equal. At a ratio of 1 the view has 480 * 360 = 172800
        // pixels, so 500 is a low bar that only an almost empty picture misses.
        QVERIFY(NonWhitePixels(expected) > 500); // the scene is in the picture
        QCOMPARE(DifferingPixels(drawn, expected), 0);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        FrameIdentityTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    // Runs while the application object still exists: it pins only a driver that is loaded at this
    // moment, and closing the display may unload it.
    KeepGlDriverLoaded();
    return status;
}

#include "FrameIdentityTest.moc"
