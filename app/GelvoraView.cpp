#include "app/GelvoraView.h"

#include "app/dialogs/ModalDialogs.h"
#include "network/Energy.h"
#include "network/LatticeFromParameters.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <cmath>
#include <new>

CGelvoraView::CGelvoraView(QWidget* parent) : CSceneView(parent) {
    SetSpeed(SpeedFactor(m_speed));
    // Queued signals rather than queued functors: a functor is built on the
    // worker thread and read on the window thread, a handover only Qt's
    // (uninstrumented) event queue orders.
    connect(this, &CGelvoraView::RepaintPosted, this, &CGelvoraView::ServeRepaint,
            Qt::QueuedConnection);
    connect(
        this, &CGelvoraView::UnstablePosted, this,
        [this] { ShowMessage(this, res::QtString(res::IDS_UNSTABLE)); }, Qt::QueuedConnection);
    m_rotationTimer.setSingleShot(true);
    m_rotationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_rotationTimer, &QTimer::timeout, this, &CGelvoraView::OnRotationTimer);
}

CGelvoraView::~CGelvoraView() {
    // The worker steps m_mesh: it must be gone before the scene is released.
    StopWorker();
}

namespace {
// Longer than the frame throttle's interval (0.1 s), ms.
constexpr int kThrottlePauseMs = 120;
constexpr int kGrabTimeoutMs = 5000;
} // namespace

void CGelvoraView::OnPropagate() {
    EndRotationPlayback();
    if (StartPropagation() == StartResult::ThreadFailed) {
        ShowMessage(this, res::QtString(res::IDS_THREAD_FAILED));
    }
}

void CGelvoraView::OnStop() {
    EndRotationPlayback();
    StopPropagation();
}

void CGelvoraView::OnClearForces() {
    EndRotationPlayback();
    std::lock_guard lock(m_meshMutex);
    if (!m_mesh) {
        return;
    }
    CNode* nodes = m_mesh->Nodes();
    for (std::int32_t n = 0; n < m_mesh->m_nodeCount; ++n) {
        nodes[n].m_externalForce.Set(0.0f, 0.0f, 0.0f);
    }
}

void CGelvoraView::OnInitLattice() {
    EndRotationPlayback();
    StopWorker();
    bool outOfMemory = false;
    {
        std::lock_guard lock(m_meshMutex);
        m_mesh.reset(); // the old mesh and its display lists go first
        try {
            m_mesh = NewLattice();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            m_mesh = EmptyMesh(m_parameters.nodeMass);
        }
        m_simulationTime = 0.0f;
    }
    RestartEnergyCurve();
    RequestRedraw();
    if (outOfMemory) {
        ShowMessage(this, res::QtString(res::IDS_LATTICE_NO_MEMORY)
                              .arg(m_parameters.sizeX)
                              .arg(m_parameters.sizeY)
                              .arg(m_parameters.sizeZ));
    }
}

std::unique_ptr<CMesh> CGelvoraView::EmptyMesh(float nodeMass) noexcept {
    try {
        return std::make_unique<CMesh>(0, 0, 0, nodeMass);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<CMesh> CGelvoraView::NewLattice() const {
    return NewLatticeFrom(m_parameters);
}

CPropagationControl::PassResult CGelvoraView::PropagationPass() {
    std::lock_guard lock(m_meshMutex);
    // Read afresh each pass: the parameter dialog may have changed them.
    const float timeIncrement = m_parameters.timeIncrement;
    const float minNodeForce = m_parameters.minNodeForce;
    bool stable = true;
    if (m_mesh) {
        ApplyHeldPull(); // a node held by the hand is pulled from where it is now
        m_mesh->StepWithFloor(timeIncrement, minNodeForce, kFloorHeight);
        stable = IsMeshFinite(*m_mesh);
    }
    m_simulationTime += timeIncrement; // single precision, as shown
    ++m_passCount;
    // Only when the plot takes a new point; an unstable state always, it ends the curve.
    if (!stable || m_energyHistory.NeedsSample(m_simulationTime)) {
        AppendEnergySample();
    }
    if (stable) {
        m_dirty = true; // an unstable mesh is not drawn: the last frame stays
    }
    return {timeIncrement, stable};
}

bool CGelvoraView::IsMeshFinite(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        const CVector& position = nodes[n].m_position;
        const CVector& velocity = nodes[n].m_velocity;
        for (int i = 0; i < position.Count(); ++i) {
            if (!std::isfinite(position[i])) {
                return false;
            }
        }
        for (int i = 0; i < velocity.Count(); ++i) {
            if (!std::isfinite(velocity[i])) {
                return false;
            }
        }
    }
    return true;
}

void CGelvoraView::SetPropagationSpeed(PropagationSpeed speed) {
    m_speed = speed;
    SetSpeed(SpeedFactor(speed));
    if (IsRotationPlaying()) {
        // A playing Rotation follows the new pace from now; Maximal runs the rest at once.
        if (SpeedFactor(speed) > 0.0) {
            m_rotationPacer.Restart(SpeedFactor(speed), CPacer::Clock::now());
        } else {
            m_rotationTimer.stop();
            while (PlayRotationPass()) {
            }
        }
    }
}

void CGelvoraView::AppendEnergySample() {
    if (!m_mesh) {
        return;
    }
    const MeshEnergy energy = ComputeEnergy(*m_mesh);
    m_energyHistory.Append({m_simulationTime, energy.kinetic, energy.spring, energy.Total()});
}

void CGelvoraView::RestartEnergyCurve() {
    std::lock_guard lock(m_meshMutex);
    m_energyHistory.Reset();
    AppendEnergySample();
}

int CGelvoraView::RunMessageBox(QMessageBox& box) {
    return RunModal(box);
}

void CGelvoraView::OnUnstable() {
    emit UnstablePosted();
}

void CGelvoraView::PostRepaint(std::uint64_t ticket) {
    // Dropped with the view if it is destroyed first; StopWorker never waits for it.
    m_repaintTicket.store(ticket);
    emit RepaintPosted();
}

void CGelvoraView::ServeRepaint() {
    const std::uint64_t ticket = m_repaintTicket.load();
    // A frame that is due is drawn before the worker goes on (answered as soon
    // as it has its picture); one that is not due is answered at once.
    m_servingTicket = ticket;
    RepaintWhenDue();
    m_servingTicket = 0;
    RepaintHandled(ticket);
}

void CGelvoraView::OnPictureTaken() {
    if (m_servingTicket != 0) {
        RepaintHandled(m_servingTicket);
    }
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
