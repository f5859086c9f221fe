#pragma once

#include "app/dialogs/ForceVectorDlg.h"
#include "app/dialogs/ParameterDlg.h"
#include "session/worker/EnergyHistory.h"
#include "session/worker/PropagationControl.h"
#include "session/worker/PropagationSpeed.h"
#include "render/SceneView.h"

#include <QImage>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>

class CGelvoraDoc;

// The system's single view: the drawing half (CSceneView) plus the view's
// commands and the propagation worker (CPropagationControl).
//
// Threads: every command runs on the window thread. The worker runs
// PropagationPass under m_meshMutex and requests one repaint per pass. Every
// command that replaces or deletes m_mesh calls StopWorker first; every
// window-thread use of the mesh holds m_meshMutex and releases it before
// RequestRedraw.
class CGelvoraView : public CSceneView, public CPropagationControl {
    Q_OBJECT
public:
    // Floor height of every propagation pass, model units.
    static constexpr float kFloorHeight = -2.0f;

    explicit CGelvoraView(QWidget* parent = nullptr);
    ~CGelvoraView() override; // StopWorker before anything of the scene is released

    // The document whose OpenDocument replaces this view's mesh (not owned).
    void SetDocument(CGelvoraDoc* document) { m_document = document; }
    CGelvoraDoc* GetDocument() const { return m_document; }

    // What the view holds when memory ran out for a new mesh: an empty
    // lattice (no nodes), or none if even that cannot be made.
    static std::unique_ptr<CMesh> EmptyMesh(float nodeMass) noexcept;

    // The pace of Propagate; Echtzeit at first, kept in memory only.
    void SetPropagationSpeed(PropagationSpeed speed);
    PropagationSpeed GetPropagationSpeed() const { return m_speed; }

    // True when every node's position and velocity is finite. Caller holds m_meshMutex.
    static bool IsMeshFinite(const CMesh& mesh);

    // The energy curve the worker and the Rotation passes feed; read by the Energie panel.
    const CEnergyHistory& EnergyHistory() const { return m_energyHistory; }
    // Starts a new curve at the current state (a new mesh). Window thread, no worker running.
    void RestartEnergyCurve();

    // True while a paced Rotation demonstration is playing its passes.
    bool IsRotationPlaying() const { return m_rotationPass >= 0; }
    // Ends a playing Rotation after the pass already run: its two forces go
    // back to zero, the rest of the state stays. Does nothing otherwise.
    void EndRotationPlayback();

    // Worker passes since the view was created.
    std::int64_t PassCount() const { return m_passCount.load(); }
    // Frames drawn since the view was created.
    using CSceneView::DrawnFrameCount;

    // Draws one frame (waiting out the frame throttle) and returns it; a null
    // image when no frame could be drawn within a few seconds.
    QImage GrabFrame();

public slots:
    // 32774: starts the worker unless it runs.
    void OnPropagate();
    // 32791: ends the propagation after the current pass.
    void OnStop();
    // 32793: every node's external force to zero; no redraw.
    void OnClearForces();
    // 32783: stops the worker and replaces the mesh by a new lattice from m_parameters.
    void OnInitLattice();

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
    // data: what they need is handed over under locks the view owns.
    void RepaintPosted();
    void UnstablePosted();

protected:
    PassResult PropagationPass() override;
    void PostRepaint(std::uint64_t ticket) override;
    // Tells the user, on the window thread, that the simulation has become unstable.
    void OnUnstable() override;
    int RunMessageBox(QMessageBox& box) override; // through RunModal
    // Answers the repaint being served: the frame has its picture, so the
    // worker may step on while the frame is rendered.
    void OnPictureTaken() override;

    // Builds the lattice of m_parameters; throws std::bad_alloc when memory runs out.
    virtual std::unique_ptr<CMesh> NewLattice() const;

private:
    // The window thread's side of RepaintPosted.
    void ServeRepaint();
    // Appends the energy of the current state. Caller holds m_meshMutex.
    void AppendEnergySample();
    // Runs the next pass of a playing Rotation; false once it has ended.
    bool PlayRotationPass();
    void OnRotationTimer();
    // Starts the timer of the next pass of a playing Rotation.
    void ScheduleRotationPass();

    CGelvoraDoc* m_document = nullptr;
    std::atomic<std::uint64_t> m_repaintTicket{0}; // the latest ticket posted by the worker
    std::atomic<std::int64_t> m_passCount{0};
    std::uint64_t m_servingTicket = 0; // ServeRepaint's ticket while it runs; else 0
    PropagationSpeed m_speed = kDefaultSpeed;
    CEnergyHistory m_energyHistory;
    // A paced Rotation: the next pass to run (-1: none playing), its clock and its timer.
    int m_rotationPass = -1;
    CPacer m_rotationPacer;
    QTimer m_rotationTimer;
    // Created with the view and kept as long as it lives, so that their values
    // carry over between openings. The parameter dialog edits m_parameters
    // under m_meshMutex.
    std::unique_ptr<CParameterDlg> m_parameterDialog =
        std::make_unique<CParameterDlg>(m_parameters, m_meshMutex, this);
    std::unique_ptr<CForceVectorDlg> m_forceDialog = std::make_unique<CForceVectorDlg>(this);
};
