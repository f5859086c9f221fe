#include "app/GelvoraView.h"
#include "app/ReasonText.h"
#include "app/dialogs/ModalDialogs.h"
#include "meshfile/state/StateFile.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/SavedState.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>
#include <utility>

// The "Zustand" commands: reset, single step, state files and recording.

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A name typed without an extension gets `suffix`; the file kinds go by it.
QString WithSuffix(const QString& path, const QString& suffix) {
    // "run" becomes "run.vtu", while "run.old" already has a suffix and stays as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + suffix : path;
}

} // namespace

void CGelvoraView::StopWorker() {
    m_worker.StopWorker();
    // The worker may have left a due frame when the stop ended its wait.
    ServeCapture();
}

void CGelvoraView::OnReset() {
    StopWorker();
    if (!Session().Start()) {
        return;
    }
    const bool made = Session().ResetToStart();
    if (made && IsComparing() && IsSceneReady()) {
        FitCameraToComparison(); // both bodies back in view, wherever a blow-up had taken it
    }
    RequestRedraw();
    RebaseRecording();
    if (!made) {
        ShowMessage(this, res::QtString(res::IDS_RESET_NO_MEMORY));
    }
}

void CGelvoraView::OnSingleStep() {
    StopWorker();
    const CSession::PassResult pass = Session().RunPass();
    RequestRedraw();
    ServeCapture();
    if (!pass.stable) {
        ShowMessage(this, res::QtString(res::IDS_UNSTABLE));
    }
}

bool CGelvoraView::SaveState(const QString& path) {
    if (m_stateTask.IsBusy()) {
        return false;
    }
    // The snapshot is taken under the session's lock; formatting and writing run on the task's
    // thread.
    CSession::WorldState state = Session().TakeWorldState();
    auto settings =
        std::make_shared<StateSettings>(SavedStateSettings(state, Session().Start(), NodeSize()));
    auto snapshot = std::make_shared<MeshSnapshot>(std::move(state.mesh));
    auto error = std::make_shared<std::string>();
    auto why = std::make_shared<FileReason>();
    return m_stateTask.Run(
        [fileName = LocalPath(path), snapshot, settings, error, why] {
            *error = WriteStateFile(fileName, *snapshot, *settings, why.get());
        },
        [this, error, why] {
            if (!error->empty()) {
                ShowMessage(
                    this,
                    res::QtString(res::IDS_STATE_SAVE_FAILED).arg(ReasonWithFile(*why, *error)));
            }
            emit StateFileDone(error->empty());
        });
}

bool CGelvoraView::LoadState(const QString& path) {
    if (m_stateTask.IsBusy()) {
        return false;
    }
    // The file is read into this separate object, so the current mesh is untouched until
    // FinishLoad.
    auto loaded = std::make_shared<LoadedSnapshot>();
    return m_stateTask.Run(
        [fileName = LocalPath(path), loaded] { *loaded = ReadStateSnapshot(fileName); },
        [this, loaded, path] { FinishLoad(*loaded, path); });
}

bool CGelvoraView::LoadStateNow(const QString& path) {
    if (m_stateTask.IsBusy()) {
        ShowMessage(this, res::QtString(res::IDS_STATE_BUSY));
        return false;
    }
    LoadedSnapshot loaded = ReadStateSnapshot(LocalPath(path));
    return FinishLoad(loaded, path);
}

bool CGelvoraView::FinishLoad(LoadedSnapshot& loaded, const QString& path) {
    if (!loaded.error.empty()) {
        ShowMessage(this, res::QtString(res::IDS_STATE_LOAD_FAILED)
                              .arg(ReasonWithFile(loaded.why, loaded.error)));
        emit StateFileDone(false);
        return false;
    }
    // A single imported body is shown by its surface, as when it was imported.
    const bool surfaced =
        !loaded.mesh.surfaceTriangles.empty() && !loaded.settings.bodies.Several();
    StopWorker();
    const StateSettings& settings = loaded.settings;
    // Built from the snapshot, its parameters and time set, and kept as the start.
    const bool made =
        Session()
            .Submit(command::LoadState{command::LoadedWorld{
                command::SnapshotBody{std::make_shared<const MeshSnapshot>(std::move(loaded.mesh)),
                                      settings.textureFile, LocalPath(path)},
                settings.parameters, settings.time, settings.floorHeight, settings.bodies}})
            .done;
    if (made) {
        SetNodeSize(settings.nodeSize); // the drawing's value, kept with the state
        if (surfaced) {
            SetDrawMode(DrawMode::Surface);
        }
    }
    RequestRedraw();
    RebaseRecording();
    if (!made) {
        ShowMessage(this,
                    res::QtString(res::IDS_FILE_NO_MEMORY).arg(QDir::toNativeSeparators(path)));
    } else {
        emit StateLoaded(path);
    }
    emit StateFileDone(made);
    return made;
}

void CGelvoraView::OnSaveState() {
    // Asked before the file dialog, so nobody picks a name in vain.
    if (m_stateTask.IsBusy()) {
        ShowMessage(this, res::QtString(res::IDS_STATE_BUSY));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, res::QtToolTip(res::ID_STATE_SAVE), QString(), res::QtString(res::IDS_STATE_FILTER));
    if (!path.isEmpty()) {
        SaveState(WithSuffix(path, QStringLiteral(".vtu")));
    }
}

void CGelvoraView::OnLoadState() {
    if (m_stateTask.IsBusy()) {
        ShowMessage(this, res::QtString(res::IDS_STATE_BUSY));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, res::QtToolTip(res::ID_STATE_LOAD), QString(), res::QtString(res::IDS_STATE_FILTER));
    if (!path.isEmpty()) {
        LoadState(path);
    }
}

void CGelvoraView::OnRecord() {
    // The one command toggles: during a recording it stops it, otherwise it asks for a file and
    // starts.
    if (IsRecording()) {
        if (const QString error = StopRecording(); !error.isEmpty()) {
            ShowMessage(this, res::QtString(res::IDS_RECORD_FAILED).arg(error));
        }
        return;
    }
    const QString path =
        QFileDialog::getSaveFileName(this, res::QtToolTip(res::ID_STATE_RECORD), QString(),
                                     res::QtString(res::IDS_RECORD_FILTER));
    if (path.isEmpty()) {
        return;
    }
    if (const QString error = StartRecording(WithSuffix(path, QStringLiteral(".mp4")));
        !error.isEmpty()) {
        ShowMessage(this, res::QtString(res::IDS_RECORD_FAILED).arg(error));
    }
}

QString CGelvoraView::StartRecording(const QString& path) {
    StopRecording();
    const qreal ratio = devicePixelRatioF();
    const std::string error = m_recording.Start(LocalPath(path), static_cast<int>(width() * ratio),
                                                static_cast<int>(height() * ratio));
    if (!error.empty()) {
        return QString::fromStdString(error);
    }
    m_frameGate.Open(Session().Time());
    ServeCapture(); // frame 0: the state now
    update();
    return {};
}

QString CGelvoraView::StopRecording() {
    // With nothing to stop, the empty text also means success, so StartRecording can call this
    // every time.
    if (!m_recording.IsRecording()) {
        return {};
    }
    m_frameGate.Close(); // a waiting worker goes on
    const std::string error = m_recording.Stop();
    update();
    return QString::fromStdString(error);
}

void CGelvoraView::RebaseRecording() {
    if (!m_frameGate.IsOpen()) {
        return;
    }
    m_frameGate.Rebase(Session().Time());
    ServeCapture();
}

void CGelvoraView::ServeCapture() {
    if (!m_frameGate.IsOpen()) {
        return;
    }
    const float time = Session().Time();
    const std::int64_t due = m_frameGate.DueAt(time);
    const std::int64_t captured = m_frameGate.Captured();
    if (due <= captured) {
        return;
    }
    // Every frame is kept: while the encoder falls behind, this thread waits
    // for it, and the worker waits for this capture.
    m_recording.WaitForRoom(kEncoderPatience);
    CapturedFrame frame = CaptureFrame();
    if (!frame.rgba.empty()) {
        // Frames the state passed at once (an increment over 1/25 s) show it repeated.
        m_recording.Push(
            {std::move(frame.rgba), frame.width, frame.height, static_cast<int>(due - captured)});
    }
    m_frameGate.SetCaptured(due);
}
