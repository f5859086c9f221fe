#include "app/GelvoraView.h"

#include "app/LessonPlayer.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/language/KeepTranslated.h"
#include "res/Strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

CGelvoraView::CGelvoraView(QWidget* parent)
    : CSceneView(parent), m_lessonPlayer(std::make_unique<CLessonPlayer>(*this)) {
    m_worker.SetSpeed(SpeedFactor(m_speed));
    // Queued signals rather than queued functors: a functor is built on the
    // worker thread and read on the window thread, a handover only Qt's
    // (uninstrumented) event queue orders.
    connect(this, &CGelvoraView::RepaintPosted, this, &CGelvoraView::ServeRepaint,
            Qt::QueuedConnection);
    connect(
        this, &CGelvoraView::UnstablePosted, this,
        [this] { ShowMessage(this, res::QtString(res::IDS_UNSTABLE)); }, Qt::QueuedConnection);
    connect(this, &CGelvoraView::CapturePosted, this, &CGelvoraView::ServeCapture,
            Qt::QueuedConnection);
    const auto estimate = [this](Integrator integrator, float drag) {
        return Session().StableIncrement(integrator, drag);
    };
    m_parameterDialog->SetStabilityEstimator(estimate);
    // The kept dialogs are built anew in a new language (their controls are
    // sized to their texts); the force dialog keeps the values it carries over.
    OnLanguageChange(*this, [this, estimate] {
        m_parameterDialog =
            std::make_unique<CParameterDlg>(SessionParameters(Session(), *this), this);
        m_parameterDialog->SetStabilityEstimator(estimate);
        auto force = std::make_unique<CForceVectorDlg>(this);
        force->m_fixNode = m_forceDialog->m_fixNode;
        force->m_nodeX = m_forceDialog->m_nodeX;
        force->m_nodeY = m_forceDialog->m_nodeY;
        force->m_nodeZ = m_forceDialog->m_nodeZ;
        force->m_forceVector = m_forceDialog->m_forceVector;
        force->m_timeSteps = m_forceDialog->m_timeSteps;
        m_forceDialog = std::move(force);
        if (m_stabilityWarning != nullptr && m_stabilityWarning->isVisible()) {
            ShowStabilityWarnings(); // an open warning says it anew
        }
    });
}

CGelvoraView::~CGelvoraView() {
    // The worker steps the mesh: it must be gone before the scene is released.
    StopWorker();
    StopRecording(); // the file is finished when the window closes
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
    m_lessonPlayer->End();
    EndPull();
}

void CGelvoraView::OnPropagate() {
    if (!m_worker.IsRunning()) {
        ShowStabilityWarnings();
    }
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

bool CGelvoraView::ReplaceMesh(command::BodySource source, std::unique_ptr<CMesh> built) {
    StopWorker();
    const bool made = Session().TakeMesh(std::move(source), std::move(built));
    RebaseRecording(); // the new body's time follows on in the recording
    return made;
}

void CGelvoraView::OnInitLattice() {
    const bool made = ReplaceMesh(NewLattice(Session().CurrentParameters()));
    RequestRedraw();
    if (!made) {
        const SimulationParameters p = Session().CurrentParameters();
        ShowMessage(
            this, res::QtString(res::IDS_LATTICE_NO_MEMORY).arg(p.sizeX).arg(p.sizeY).arg(p.sizeZ));
    }
}

command::BodySource CGelvoraView::NewLattice(const SimulationParameters& parameters) const {
    return command::LatticeBody{parameters};
}

std::thread CGelvoraView::LaunchWorker(std::function<void()> body) {
    return std::thread(std::move(body));
}

CPropagationControl::PassResult CGelvoraView::PropagationPass() {
    const CSession::PassResult pass = Session().RunPass();
    if (m_frameGate.IsOpen()) {
        const float time = Session().Time();
        // The frame of this moment is captured before the state moves on;
        // a stop ends the wait, and the window captures the frame then.
        if (m_frameGate.DueAt(time) > m_frameGate.Captured()) {
            emit CapturePosted();
            m_frameGate.WaitCaptured(time, [this] { return m_worker.IsRunning(); });
        }
    }
    return {pass.timeIncrement, pass.stable};
}

void CGelvoraView::SetPropagationSpeed(PropagationSpeed speed) {
    m_speed = speed;
    m_worker.SetSpeed(SpeedFactor(speed));
    // A playing Rotation follows the new pace from now; Maximal runs the rest at once.
    m_rotation.SetPace(SpeedFactor(speed));
    m_lessonPlayer->SetPace(SpeedFactor(speed));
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
    m_pictureTaken = CRepaintHandshake::Clock::now();
    m_worker.Handshake().PictureTaken();
}

void CGelvoraView::OnFrameDrawn() {
    if (m_recording.IsRecording()) {
        const qreal ratio = devicePixelRatioF();
        const double seconds = m_recording.RecordedSeconds();
        const std::int64_t dropped = m_recording.DroppedFrames();
        QString text =
            dropped == 0
                ? res::QtString(res::IDS_RECORD_NOTE).arg(seconds, 0, 'f', 1)
                : res::QtString(res::IDS_RECORD_NOTE_DROPPED).arg(seconds, 0, 'f', 1).arg(dropped);
        if (m_recording.HasWaited()) {
            // The simulation waited for the encoder: it runs slower than chosen.
            text += tr(" (verlangsamt)");
        }
        m_recordingNote.Draw(text, font(), static_cast<int>(width() * ratio),
                             static_cast<int>(height() * ratio), ratio);
    }
    m_worker.Handshake().FrameDrawn(m_pictureTaken, CRepaintHandshake::Clock::now());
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
