#pragma once

#include "app/FileTask.h"
#include "app/RotationPlayback.h"
#include "app/SessionParameters.h"
#include "app/ViewDemoHost.h"
#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ParameterDlg.h"
#include "app/record/FrameGate.h"
#include "app/record/RecordingEncoder.h"
#include "render/overlay/RecordingNote.h"
#include "render/view/SceneView.h"
#include "session/bodies/World.h"
#include "session/worker/PropagationControl.h"
#include "session/worker/PropagationSpeed.h"

#include <QImage>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

class CGelvoraDoc;
class CLessonPlayer;
class QMessageBox;
struct LoadedSnapshot;

// The system's single view: the drawing half (CSceneView, which owns the
// session) plus the view's commands, the propagation worker and the Rotation
// playback. The On handlers forward to the session and to those objects.
//
// Threads: every command runs on the window thread. The worker runs the
// session's passes and asks for a repaint only when a frame is due. Every
// command that replaces or deletes the mesh calls StopWorker first.
class CGelvoraView : public CSceneView {
    Q_OBJECT
public:
    explicit CGelvoraView(QWidget* parent = nullptr);
    ~CGelvoraView() override; // StopWorker before anything of the scene is released

    // The document whose OpenDocument replaces this view's mesh (not owned).
    void SetDocument(CGelvoraDoc* document) { m_document = document; }
    CGelvoraDoc* GetDocument() const { return m_document; }

    // The pace of Propagate; Echtzeit at first, kept in memory only.
    void SetPropagationSpeed(PropagationSpeed speed);
    PropagationSpeed GetPropagationSpeed() const { return m_speed; }

    // The worker: its running flag, its thread and its pacing.
    CPropagationControl& Worker() { return m_worker; }
    const CPropagationControl& Worker() const { return m_worker; }
    // Clears the running flag and returns once no worker exists; a frame
    // of a recording that became due meanwhile is captured.
    void StopWorker();
    bool IsRunning() const { return m_worker.IsRunning(); }
    bool HasWorker() const { return m_worker.HasWorker(); }

    // True while a paced Rotation demonstration is playing its passes.
    bool IsRotationPlaying() const { return m_rotation.IsPlaying(); }
    // What any other command ends first: a playing Rotation (after the pass
    // already run; its forces go back to zero) and a held pull.
    void EndInteractions();
    // Stops the worker, then replaces the session's mesh by one built from
    // `source` (the old mesh goes first). False when memory ran out: the view
    // then holds an empty mesh. Does not repaint.
    // `built`: the source's body made already (off the window thread).
    bool ReplaceMesh(command::BodySource source, std::unique_ptr<CMesh> built = nullptr);

    // Passes run since the view was created.
    std::int64_t PassCount() const { return Session().PassCount(); }
    // Frames drawn since the view was created.
    using CSceneView::DrawnFrameCount;

    // Draws one frame (waiting out the frame throttle) and returns it; a null
    // image when no frame could be drawn within a few seconds.
    QImage GrabFrame();

    // The "Zustand" commands without their file dialogs (ViewStateCommands.cpp).
    // Saving and loading run on a thread of their own; StateFileDone is
    // emitted once the result is in (a failure shown in a message box, the
    // body kept). False when earlier file work has not finished.
    bool SaveState(const QString& path);
    bool LoadState(const QString& path);
    // Reads and loads the state on this thread (a file opened as a body);
    // false, with the message shown, when it cannot be loaded.
    bool LoadStateNow(const QString& path);
    bool IsStateFileBusy() const { return m_stateTask.IsBusy(); }
    // Starts recording into `path` (MP4, or a PNG series for a ".png" name)
    // at the view's size; the message on failure, empty on success.
    QString StartRecording(const QString& path);
    // Finishes the file; the message on failure, empty on success.
    QString StopRecording();
    bool IsRecording() const { return m_recording.IsRecording(); }
    // Captures the frames of the recording that are due at the current
    // time; passes run on this thread (Rotation, single step) call it.
    void CaptureDueFrames() { ServeCapture(); }
    double RecordedSeconds() const { return m_recording.RecordedSeconds(); }
    std::int64_t DroppedFrames() const { return m_recording.DroppedFrames(); }

    // The integrator of the body (the parameters' one), a command of the session.
    void SetIntegrator(Integrator integrator);
    Integrator GetIntegrator() const;
    // "Vergleichen" (ViewCompareCommands.cpp): a copy of the body beside it,
    // stepped with `second`; the camera then fits both. False when there is
    // no body or no memory for the copy. The worker, if it runs, goes on.
    bool StartComparison(Integrator second);
    void EndComparison();
    bool IsComparing();
    // "Material vergleichen": the copy made of the other material (springs
    // beside finite elements), stepped with `second`; false when the body
    // has nothing to make it of (an imported body of springs).
    bool StartMaterialComparison(Integrator second);
    bool IsComparingMaterials();
    // "Kontakt": whether the bodies touch (SimulationParameters::contact).
    void SetContact(bool on);
    bool IsContactOn() const;
    // The copy's integrator; remembered for the next comparison too.
    void SetComparedIntegrator(Integrator second);
    Integrator GetComparedIntegrator() const { return m_comparedIntegrator; }
    // The warnings OnPropagate shows for the bodies whose integrator is not
    // stable at the time increment; empty when every one is.
    QStringList StabilityWarnings();
    // The non-modal warning of the last OnPropagate; null before any.
    QMessageBox* StabilityWarningBox() const { return m_stabilityWarning; }

    QString ComparedLabel(Integrator integrator, bool stopped) const override;

public slots:
    // Ctrl+R: stops the worker and puts the body back as it was made, time as then.
    void OnReset();
    // Bearbeiten: the last gesture taken back and brought again (the worker
    // runs on from there), and the run's history as a lesson file.
    void OnUndo();
    void OnRedo();
    void OnSaveLesson();
    // "Lektion abspielen…": a lesson file chosen and played at the chosen
    // speed, pausing before each interaction (CLessonPlayer).
    void OnPlayLesson();
    // Reads `path` and plays it; false, with the message shown, when it cannot be read.
    bool PlayLesson(const QString& path);
    CLessonPlayer& LessonPlayer() { return *m_lessonPlayer; }
    // Writes the lesson of the run so far; empty on success, else the message.
    QString SaveLesson(const QString& path);
    // Writes the state as "Zustand speichern…" does, at once; empty on success, else the message.
    QString SaveStateNow(const QString& path);
    // F7: one pass while stopped, drawn at once.
    void OnSingleStep();
    // Zustand speichern… / Zustand laden…: a .vtu file dialog, then SaveState / LoadState.
    void OnSaveState();
    void OnLoadState();
    // Aufnahme: stops a running recording, or asks for a file and starts one.
    void OnRecord();

public:
    // Welt: adds the body of `request` to the world (Session::AddBody) with
    // the worker stopped and fits the camera to the world (Shift+Home), or
    // says why not; false then. `made`: the request's body made already (an
    // import made off the window thread), or why it was not.
    bool AddBody(const BodyRequest& request, std::optional<MadeBody> made = std::nullopt);
    // Opens a scene file as the world (Session::OpenScene) with the worker
    // stopped and fits the camera to its bodies once the scene has been set
    // up, or says why not (the world stays); false then.
    bool OpenScene(const QString& path, const ImportSettings& import);

public slots:

    // 32774: starts the worker unless it runs. When the time increment exceeds
    // the stability estimate of a body's integrator, a warning shows beside
    // the window without waiting for an answer: the propagation starts all the
    // same, so timed and scripted runs never wait.
    void OnPropagate();
    // 32791: ends the propagation after the current pass.
    void OnStop();
    // 32793: every node's external force to zero; no redraw.
    void OnClearForces();
    // 32783: stops the worker and replaces the mesh by a new lattice from the parameters.
    void OnInitLattice();

    // 32850: Netz, Oberfläche, Netz und Oberfläche in turn.
    void OnSwitchDrawMode() { SetDrawMode(NextDrawMode(GetDrawMode())); }
    // 32852: the strain colours ("Dehnung") on and off.
    void OnSwitchStrain() { SetStrainColours(!StrainColours()); }

    // 32771: parameter dialog, then rebuild or re-parameterise (ViewParameterCommands.cpp).
    void OnSetParameters();
    // 32773: force-vector dialog, then force and fixed flag of one node
    // (ViewParameterCommands.cpp).
    void OnSetForceVector();
    // 32786..32789: the demonstrations (ViewDemoCommands.cpp).
    void OnDemoRotation();
    void OnDemoCrash();
    void OnDemoFullGallBladder();
    void OnDemoEmptyGallBladder();

signals:
    // Emitted on the worker thread; queued to the window thread. They carry no
    // data: what they need is handed over under locks the session owns.
    void RepaintPosted();
    void UnstablePosted();
    // Emitted on the worker thread: a frame of the recording is due.
    void CapturePosted();
    // A state file was written or read (window thread).
    void StateFileDone(bool ok);
    // A state file was loaded as the body (window thread): its name is the document's.
    void StateLoaded(const QString& path);

protected:
    // One pass of the worker: the session's pass with the floor. Worker thread.
    virtual CPropagationControl::PassResult PropagationPass();
    // Creates the worker thread; throws std::system_error when it cannot.
    virtual std::thread LaunchWorker(std::function<void()> body);
    // Where the lattice of the parameters comes from.
    virtual command::BodySource NewLattice(const SimulationParameters& parameters) const;

    int RunMessageBox(QMessageBox& box) override; // through RunModal
    // The frame has its picture: the worker may step on while it is rendered.
    void OnPictureTaken() override;
    // The next frame the worker asks for is due a frame interval from now.
    void OnFrameDrawn() override;

private:
    // Captures the frames of the recording due at the current time (window thread).
    void ServeCapture();
    // After the time jumped (reset, load): the recording goes on from here.
    void RebaseRecording();
    bool FinishLoad(LoadedSnapshot& loaded, const QString& path);
    // The window thread's side of RepaintPosted.
    void ServeRepaint();
    CPropagationControl::Hooks WorkerHooks();
    // Shows StabilityWarnings() in the non-modal box, or hides it.
    void ShowStabilityWarnings();

    CGelvoraDoc* m_document = nullptr;
    Integrator m_comparedIntegrator = Integrator::Implicit;
    QMessageBox* m_stabilityWarning = nullptr; // owned by the view as its child
    PropagationSpeed m_speed = kDefaultSpeed;
    CViewDemoHost m_demoHost{*this};
    CRotationPlayback m_rotation{m_demoHost};
    std::unique_ptr<CLessonPlayer> m_lessonPlayer;
    // Created with the view and kept as long as it lives, so that their values
    // carry over between openings. The parameter dialog reads the
    // parameters and submits the edited set.
    std::unique_ptr<CParameterDlg> m_parameterDialog =
        std::make_unique<CParameterDlg>(SessionParameters(Session(), *this), this);
    std::unique_ptr<CForceVectorDlg> m_forceDialog = std::make_unique<CForceVectorDlg>(this);
    CFrameGate m_frameGate;
    CRecordingEncoder m_recording; // frames go in on this thread only
    // The longest a frame waits for the encoder before it is left out.
    static constexpr std::chrono::milliseconds kEncoderPatience{5000};
    CRecordingNote m_recordingNote;
    CFileTask m_stateTask;
    CRepaintHandshake::Clock::time_point m_pictureTaken; // of the frame being drawn
    CPropagationControl m_worker{WorkerHooks()};         // last: gone before anything it uses
};
