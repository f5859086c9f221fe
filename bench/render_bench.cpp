// Taking the picture of a 32 x 32 x 32 lattice (the frame handed out by the
// world, the vertex arrays built from it) and drawing one frame of it, in a real window (run under
// X or xvfb-run); and one frame of the lit surface, rebuild included, of the 46^3 lattice and of a
// sheet of 317 x 317 nodes (100,489 nodes, 200,000 surface triangles: a shell is the most surface a
// body of that size has).

#include "render/pictures/MeshPicture.h"
#include "render/view/SceneView.h"

#include <GL/gl.h>
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

class CBenchView : public CSceneView {
public:
    using CSceneView::RenderScene;
    // A new picture, as a frame after a pass takes it.
    void TakeNewPicture() {
        Session().Dirty() = true;
        TakePicture();
    }
};

CBenchView* g_view = nullptr;

void UseLattice(int size) {
    CBenchView& v = *g_view;
    v.makeCurrent();
    v.Session().ReleaseMesh().reset();
    v.Session().TakeMesh(
        std::make_unique<CMesh>(size, size, size, v.Session().Parameters().nodeMass));
    v.Session().Mesh()->BuildLattice(true, 1.5f, 0.4f, 0.0f);
    v.TakeNewPicture();
}

void BM_TakePicture(benchmark::State& state) {
    UseLattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g_view->makeCurrent();
        g_view->TakeNewPicture();
        glFinish();
    }
    state.counters["nodes"] = g_view->Session().Mesh()->m_nodeCount;
    state.counters["springs"] = double(g_view->Picture().SpringCount());
}
BENCHMARK(BM_TakePicture)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

// Clear, camera transform, replay of the lists, glFinish.
void BM_RenderFrame(benchmark::State& state) {
    UseLattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g_view->makeCurrent();
        g_view->RenderScene(20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}
BENCHMARK(BM_RenderFrame)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

// The sheet: the lattice's nodes in one layer, two triangles per cell.
void UseSheet(int side) {
    CBenchView& v = *g_view;
    v.makeCurrent();
    v.Session().ReleaseMesh().reset();
    auto sheet = std::make_unique<CMesh>(side, side, 1, v.Session().Parameters().nodeMass);
    sheet->BuildLattice(false, 1.5f, 0.4f, 0.0f);
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const int a = i + j * side;
            sheet->m_surfaceTriangles.insert(sheet->m_surfaceTriangles.end(),
                                             {a, a + 1, a + side + 1, a, a + side + 1, a + side});
        }
    }
    v.Session().TakeMesh(std::move(sheet));
}

// Rebuild (markers, forces, surface normals from the positions) and render,
// as each frame of a running propagation in "Oberfläche" does.
void BM_SurfaceFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    if (state.range(1) == 0) {
        UseLattice(size);
    } else {
        UseSheet(size);
    }
    g_view->SetDrawMode(DrawMode::Surface);
    for (auto _ : state) {
        g_view->makeCurrent();
        g_view->TakeNewPicture();
        g_view->RenderScene(20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    state.counters["nodes"] = g_view->Session().Mesh()->m_nodeCount;
    state.counters["triangles"] = double(g_view->Picture().Surface().TriangleCount());
    g_view->SetDrawMode(DrawMode::Mesh);
}
BENCHMARK(BM_SurfaceFrame)
    ->Args({46, 0})
    ->Args({317, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CBenchView view;
    view.resize(800, 600);
    view.show();
    view.EnsureInitialized();
    if (!view.IsSceneReady()) {
        return 1;
    }
    g_view = &view;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_view = nullptr;
    return 0;
}
