#include "app/GelvoraView.h"

#include "app/dialogs/ModalDialogs.h"
#include "network/LatticeFromParameters.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

CGelvoraView::CGelvoraView(QWidget* parent) : CSceneView(parent) {
    m_worker.SetSpeed(SpeedFactor(m_speed));
    // Queued signals rather than queued functors: a functor is built on the
    // worker thread and read on the window thread, a handover only Qt's
    // (uninstrumented) event queue orders.
    connect(this, &CGelvoraView::RepaintPosted, this, &CGelvoraView::ServeRepaint,
            Qt::QueuedConnection);
    connect(
        this, &CGelvoraView::UnstablePosted, this,
        [this] { ShowMessage(this, res::QtString(res::IDS_UNSTABLE)); }, Qt::QueuedConnection);
}

CGelvoraView::~CGelvoraView() {
    // The worker steps the mesh: it must be gone before the scene is released.
    StopWorker();
}

namespace {
// Longer than the frame throttle's interval (0.1 s), ms.
constexpr int kThrottlePauseMs = 120;
constexpr int kGrabTimeoutMs = 5000;
} // namespace

CPropagationControl::Hooks CGelvoraView::WorkerHooks() {
    CPropagationControl::Hooks hooks;
    hooks.pass = [this] { return PropagationPass(); };
    // Dropped with the view if it is destroyed first; StopWorker never waits for it.
    hooks.postRepaint = [this] { emit RepaintPosted(); };
    hooks.onUnstable = [this] { emit UnstablePosted(); };
    hooks.launch = [this](std::function<void()> body) { return LaunchWorker(std::move(body)); };
    return hooks;
}

void CGelvoraView::EndInteractions() {
    m_rotation.End();
    EndPull();
}

void CGelvoraView::OnPropagate() {
    if (m_worker.StartPropagation() == CPropagationControl::StartResult::ThreadFailed) {
        ShowMessage(this, res::QtString(res::IDS_THREAD_FAILED));
    }
}

void CGelvoraView::OnStop() {
    m_worker.StopPropagation();
}

void CGelvoraView::OnClearForces() {
    Session().ClearForces();
}

bool CGelvoraView::ReplaceMesh(const std::function<std::unique_ptr<CMesh>()>& make) {
    StopWorker();
    return Session().ReplaceMesh(make);
}

void CGelvoraView::OnInitLattice() {
    const bool made = ReplaceMesh([this] { return NewLattice(); });
    RequestRedraw();
    if (!made) {
        const SimulationParameters& p = Session().Parameters();
        ShowMessage(
            this, res::QtString(res::IDS_LATTICE_NO_MEMORY).arg(p.sizeX).arg(p.sizeY).arg(p.sizeZ));
    }
}

std::unique_ptr<CMesh> CGelvoraView::NewLattice() const {
    return NewLatticeFrom(Session().Parameters());
}

std::thread CGelvoraView::LaunchWorker(std::function<void()> body) {
    return std::thread(std::move(body));
}

CPropagationControl::PassResult CGelvoraView::PropagationPass() {
    const CSession::PassResult pass = Session().RunPass(kFloorHeight);
    return {pass.timeIncrement, pass.stable};
}

void CGelvoraView::SetPropagationSpeed(PropagationSpeed speed) {
    m_speed = speed;
    m_worker.SetSpeed(SpeedFactor(speed));
    // A playing Rotation follows the new pace from now; Maximal runs the rest at once.
    m_rotation.SetPace(SpeedFactor(speed));
}

int CGelvoraView::RunMessageBox(QMessageBox& box) {
    return RunModal(box);
}

void CGelvoraView::ServeRepaint() {
    // A frame that is due is drawn (the worker answered as soon as it has its
    // picture); one that is not due is answered at once.
    RepaintWhenDue();
    m_worker.Handshake().AnswerPosted();
}

void CGelvoraView::OnPictureTaken() {
    m_worker.Handshake().AnswerPosted();
}

void CGelvoraView::OnFrameDrawn() {
    m_worker.Handshake().FrameDrawn(CRepaintHandshake::Clock::now());
}

QImage CGelvoraView::GrabFrame() {
    const int drawnBefore = DrawnFrameCount();
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < kGrabTimeoutMs) {
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < kThrottlePauseMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        QImage image = grabFramebuffer();
        if (DrawnFrameCount() > drawnBefore && !image.isNull()) {
            return image;
        }
    }
    return {};
}
