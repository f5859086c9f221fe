// Rebuilding the picture of a 32 x 32 x 32 lattice (vertex arrays refreshed
// from the nodes) and drawing one frame of it, in a real window (run under X
// or xvfb-run).

#include "render/MeshPicture.h"
#include "render/SceneView.h"

#include <GL/gl.h>
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

class CBenchView : public CSceneView {
public:
    using CSceneView::RenderScene;
};

CBenchView* g_view = nullptr;

void UseLattice(int size) {
    CBenchView& v = *g_view;
    v.makeCurrent();
    v.Session().ReleaseMesh().reset();
    v.Session().TakeMesh(
        std::make_unique<CMesh>(size, size, size, v.Session().Parameters().nodeMass));
    v.Session().Mesh()->BuildLattice(true, 1.5f, 0.4f, 0.0f);
    v.Session().Mesh()->BuildDisplayLists(v.Session().Parameters().nodeSize);
}

void BM_BuildDisplayLists(benchmark::State& state) {
    UseLattice(static_cast<int>(state.range(0)));
    CMesh& mesh = *g_view->Session().Mesh();
    for (auto _ : state) {
        g_view->makeCurrent();
        mesh.BuildDisplayLists(g_view->Session().Parameters().nodeSize);
        glFinish();
    }
    state.counters["nodes"] = mesh.m_nodeCount;
    if (const CMeshPicture* picture = CMeshPicture::Find(mesh)) {
        state.counters["springs"] = double(picture->SpringCount());
    }
}
BENCHMARK(BM_BuildDisplayLists)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

// Clear, camera transform, replay of the lists, glFinish.
void BM_RenderFrame(benchmark::State& state) {
    UseLattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g_view->makeCurrent();
        g_view->RenderScene(20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}
BENCHMARK(BM_RenderFrame)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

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
