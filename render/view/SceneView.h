#pragma once

#include "render/camera/CameraControl.h"
#include "render/camera/NodePicking.h"
#include "render/display/Palette.h"
#include "render/pictures/MeshPicture.h"
#include "render/view/DrawMode.h"
#include "session/Scalpel.h"
#include "session/Session.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class COverlayPainter;
class QMessageBox;

// Client area of the view in logical pixels; right and bottom hold the width
// and height of the last resize with a positive height.
struct ClientRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The drawing half of the system's single view: OpenGL context and
// projection, the mesh picture (vertex arrays) and the floor list, the camera, the
// throttled paint and the "Simulation Time" overlay, over the session it
// owns (mesh, parameters, time, dirty flag). The application's CGelvoraView
// derives from it and adds the commands and the worker.
//
// Threads: everything here runs on the window thread, where the context is
// made current. The worker (in the derived class) runs the session's passes,
// which hold its mesh lock. A frame takes what it draws from the world in one
// call (CSession::TakeFrame, under the lock) and draws from that copy: the
// view holds no lock while it builds or renders its picture, and never
// writes the model.
//
// Context: Qt creates it when the widget is first shown, or earlier through
// EnsureInitialized. Should Qt re-create the context (the widget moved to
// another top-level window), the display lists and the texture are rebuilt in
// the new one; the scene itself (mesh, camera, time) is kept.
// Where the two comparison labels go: each cell (none: not shown) kept
// inside a frame of width x height pixels, the second moved below the
// first (or above it at the frame's foot) where the two would meet.
std::array<std::optional<QRect>, 2> PlaceLabelsApart(std::array<std::optional<QRect>, 2> cells,
                                                     int width, int height);

class CSceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CSceneView(QWidget* parent = nullptr);
    ~CSceneView() override; // floor and surface lists (context made current), mesh, palette

    // Marks the picture dirty and repaints the whole view at once (synchronously).
    void RequestRedraw();
    // Compiles the floor quad at height h unless a floor list exists.
    void BuildFloorList(float h);
    // Deletes the floor list if there is one; m_floorList becomes -1.
    void DeleteFloorList();
    // True once the OpenGL context exists and the scene start-up has run
    // (default lattice built). False after a pixel-format failure.
    bool IsSceneReady() const { return m_sceneReady; }
    // Creates the context and runs the scene start-up now if that has not
    // happened yet (normally it happens when the view is first shown). Call it
    // once the view sits in its final top-level window: the context must be
    // made for that window to show on screen. Reports a failure like the
    // first show would.
    void EnsureInitialized();

    // Stiffness of the Ctrl + left drag pull: force per model unit between the
    // node and the pointer's point in the node's depth plane. At 1 the green
    // external-force line ends at the pointer; the default lattice and the
    // gall bladders follow it at the default time increment without blowing up.
    static constexpr double kPullStiffness = CMeshHands::kPullStiffness;

    // The mesh, its parameters, the simulation time and the dirty flag.
    CSession& Session() { return m_session; }
    const CSession& Session() const { return m_session; }

    // A frame as the view draws it now (mesh, floor, highlight and time
    // overlay), rendered whatever the frame throttle says and read back:
    // RGBA rows top down at the frame buffer's size. Empty when nothing can
    // be drawn. Leaves the frame in the frame buffer.
    struct CapturedFrame {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        float time = 0.0f; // the simulated time shown
    };
    CapturedFrame CaptureFrame();

    // Home: the camera's start values. Shift+Home: the same angles, with shift
    // and scale that fit the mesh (and the floor, when one is drawn) into the view.
    void ResetCamera();
    void FitCamera();
    // The node under the pointer while Ctrl is held, or -1.
    int HoveredNode() const { return m_hoveredNode; }
    // The camera as the frame render uses it, for the current client size.
    ViewGeometry Geometry() const;
    // What is drawn of the body; Mesh at first. Setting it redraws.
    void SetDrawMode(DrawMode mode);
    // "Flüssige Darstellung": while the picture needs no rebuilding (only
    // the camera or the pointer moved), frames are drawn as often as asked
    // for instead of at most every kFrameIntervalMs. Off by default.
    void SetSmoothTurning(bool on) { m_smoothTurning = on; }
    bool SmoothTurning() const { return m_smoothTurning; }
    DrawMode GetDrawMode() const { return m_drawMode; }
    // "Dehnung": springs and faces coloured by their strain, with a colour
    // bar; off at first. Setting it redraws.
    void SetStrainColours(bool on);
    bool StrainColours() const { return m_strainColours; }
    // Node positions as the last drawn frame shows them, by node index: what
    // the hands aim at. The mesh's own while it has not been drawn yet.
    std::vector<Point3> ShownPositions();
    // Half width of a node marker, model units ("Knotengröße"): a value of
    // the drawing, not of the world; saved with a state. Takes effect with
    // the next picture (RequestRedraw).
    float NodeSize() const { return m_nodeSize; }
    void SetNodeSize(float size) { m_nodeSize = size; }
    // The hand's grab radius, model units ("Griffweite"): a pull takes the
    // nodes joined to the grabbed one within it too; 0, the default, the node
    // alone. A value of the hands, not of the world: each pull carries it.
    float GrabRadius() const { return m_grabRadius; }
    void SetGrabRadius(float radius) { m_grabRadius = radius; }

    // The body's picture as the last frame built it.
    const CMeshPicture& Picture() const { return m_picture; }
    // The scalpel's stroke while Ctrl+Shift + left is held (client pixels).
    const CScalpel& Scalpel() const { return m_scalpel; }
    // A scalpel stroke straight from `from` to `to` (client pixels), cut as a
    // drag of small moves would cut it.
    void CutAlong(const QPoint& from, const QPoint& to);

    // Shift+Home for two bodies side by side ("Vergleichen"): the fit takes
    // in the copy at its offset too.
    void FitCameraToComparison();
    // The finite positions the last frame drew of both compared bodies (the
    // copy at its offset); empty while nothing is compared.
    std::vector<Point3> DrawnComparison() const;

    // The name written under each body while two are compared; the
    // application gives the integrators' names in its own language.
    virtual QString ComparedLabel(Integrator integrator, bool stopped) const;

    // The camera values below as one pose, and back; SetPose does not repaint.
    CameraPose Pose() const;
    void SetPose(const CameraPose& pose);

    // Camera (degrees, model units); changed by OnMouseMove, Home and Shift+Home.
    float m_distance = 4.5f;
    float m_angleY = 0.0f;
    float m_angleX = 0.0f;
    float m_angleZ = 0.0f;
    float m_shiftX = 0.0f;
    float m_shiftY = 0.0f;
    float m_scale = 1.0f;

    int m_floorList = -1; // floor display list; -1: no floor

protected:
    // Why the context could not be set up; named after the messages shown.
    enum class SetupFailure { None, ChoosePixelFormat, SetPixelFormat };

    // QOpenGLWidget hooks map onto the view's handlers.
    void initializeGL() override; // InitOpenGL steps after the context exists, then scene start-up
    void resizeGL(int width, int height) override;    // OnSize
    void paintGL() override;                          // OnDraw
    void mouseMoveEvent(QMouseEvent* event) override; // OnMouseMove, then the node under Ctrl
    // Ctrl + left: pull a node; Ctrl+Shift + left: the scalpel; Ctrl + right:
    // toggle its fixed flag. Buttons pressed with Ctrl leave the camera alone
    // until they are released.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Ctrl shows the node under the pointer
    void keyReleaseEvent(QKeyEvent* event) override; // and releasing it hides it
    void leaveEvent(QEvent* event) override;
    // The wheel zooms: one notch (120 eighths of a degree) scales as a middle
    // drag of 60 pixels to the right does.
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override; // notices a context that Qt could not create

    void InitOpenGL();
    void OnSize(int width, int height);
    void OnDraw();
    void RenderScene(float angleY, float angleX, float angleZ, float shiftX, float shiftY,
                     float scale);
    void OnMouseMove(unsigned int buttonFlags, int x,
                     int y); // MK_LBUTTON 0x1, MK_RBUTTON 0x2, MK_MBUTTON 0x10

    // False after a failure, which it has reported in a message box ("ChoosePixelFormat
    // failed" / "SetPixelFormat failed", captioned with the application's title).
    bool SetupPixelFormat();
    // Fills m_palette when the context's pixel format needs a palette (never for
    // the direct-colour formats Qt gives).
    void CreateRGBPalette();
    // The state of the context; overridden by tests to simulate a failure.
    virtual SetupFailure ProbeContext() const;
    // Shows a prepared message box modally and returns its result; the
    // application routes it through its own modal runner.
    virtual int RunMessageBox(QMessageBox& box);
    // Process clock of the frame throttle, ms; overridden by tests.
    virtual std::int64_t ProcessClock() const;
    // Runs the paint handler at once (also when Qt defers the repaint) without
    // touching the dirty flag; the frame reaches the screen with Qt's next composition.
    void RepaintNow();
    // The worker's repaint request: RepaintNow when a frame is due. Otherwise
    // nothing is drawn and Qt's repaint and composition are skipped; a stale
    // view gets one paint queued for when the frame is due, as a turned-away
    // paint does.
    void RepaintWhenDue();
    // Lets go of a held pull: its node's force goes back to what it was. Repaints.
    void EndPull();
    // The frame from the world (the bodies when dirty, the hovered node's and
    // the held pull's positions), then the pictures rebuilt from it when its
    // bodies changed. Returns the simulated time shown.
    float TakePicture();
    // Its two halves: the frame from the world (one call, under its lock),
    // and the pictures built from the frame without the lock.
    float TakeFrame();
    void BuildPictures();
    // Called by OnDraw once the world has handed out the frame (bodies if
    // dirty, time and hover marker) and before the pictures are built from
    // it and rendered: the rest of the frame reads nothing the worker writes.
    virtual void OnPictureTaken() {}
    // Called by OnDraw once a frame is drawn and its overlay written.
    virtual void OnFrameDrawn() {}
    // Frames drawn so far (paints that passed the throttle).
    int DrawnFrameCount() const { return m_drawnFrames; }

    std::vector<PaletteEntry> m_palette; // empty unless the pixel format needs a palette
    ClientRect m_clientRect;

private:
    static constexpr float kFloorHalfSide = 5.0f; // half the side of the floor square, model units
    // The most nodes whose frames smooth turning draws without waiting.
    static constexpr std::size_t kSmoothNodeLimit = 200000;

    void StartScene();
    // Installs the seam, enables depth testing and sets the projection for
    // m_clientRect, in the current context (a new one or a re-created one).
    void SetUpContext();
    void RestoreGraphics();
    void SetProjection(double aspect);
    bool MakeContextCurrent();
    void DrawOverlay(float simulationTime);
    // "Vergleichen": the copy's lists and the labels' places, taken with the
    // picture under the lock; the copy drawn at its offset inside the
    // frame's model matrix; the labels after the overlay.
    struct ComparedFrame {
        float offset = 0.0f;
        std::array<Point3, 2> anchors{}; // under body A and body B, model units
        std::array<QString, 2> labels;
    };
    void TakeComparedPicture();
    void DrawComparedBody(DrawMode mode) const;
    void DrawComparedLabels();
    // What the frame asks of the world.
    FrameRequest CurrentFrameRequest() const;
    // What a drawn frame shows besides the mesh: when any of it differs from
    // the last drawn frame, the view is stale.
    struct FrameState {
        CameraPose pose;
        int framebufferWidth = 0; // Qt re-creates the frame buffer, empty, when the size changes
        int framebufferHeight = 0;
        int projectionWidth = 0; // the size the projection was set for
        int projectionHeight = 0;
        int hoveredNode = -1;
        DrawMode drawMode = DrawMode::Mesh;
        bool strainColours = false;
        std::size_t strokePoints = 0; // the scalpel's stroke grows on the screen
        friend bool operator==(const FrameState&, const FrameState&) = default;
    };
    FrameState CurrentFrameState() const;
    // False when a frame is due at `now`; otherwise the throttle turns the
    // paint away (queueing a later one if the view is stale) and it is true.
    bool TurnedAway(std::int64_t now);
    // Queues one paint for when the next frame is due: the throttle turned a
    // paint away while the view was stale.
    void QueueDueFrame(std::int64_t now);

    // The node under client pixel (x, y), or -1.
    int NodeAt(int x, int y);
    bool StartPull(int x, int y);
    void MovePull(int x, int y);
    void TogglePin(int x, int y);
    // The scalpel: the stroke starts, grows (cutting every few pixels) and ends (cutting the rest).
    void StartCut(int x, int y);
    void ExtendCut(int x, int y);
    void EndCut(int x, int y);
    void CutNow();
    // Highlight and tool tip of the node under (x, y) with Ctrl held; -1 hides them.
    void ShowHoveredNode(int node, const QPoint& position);
    // The tool tip of the hovered node with its current values, on the side
    // of the pointer away from where it last moved.
    void ShowNodeTip();
    // The small marker over the hovered node, drawn on top of the scene.
    void DrawHoverHighlight();
    // The scalpel's stroke, a thin line in client pixels over the frame.
    void DrawStroke() const;
    // The held pull's line above a textured surface, which would hide it.
    void DrawPullLine() const;
    // The strain colour bar in the top-right corner.
    void DrawStrainBar();

    // The node held by Ctrl + left drag on the current mesh, if any.
    std::optional<int> PulledNode();
    unsigned int m_handButtons = 0; // buttons pressed with Ctrl: no camera mapping while held
    int m_hoveredNode = -1;
    DrawMode m_drawMode = DrawMode::Mesh;
    bool m_strainColours = false;
    QPoint m_lastPointer;   // client pixels of the last mouse event
    QPoint m_tipPointer;    // where the tool tip's pointer was
    QPoint m_tipAway{1, 1}; // the side the tool tip sits on: -1 left/up, +1 right/down
    QTimer m_tipTimer;      // refreshes the tool tip while the pointer rests
    CScalpel m_scalpel;
    QImage m_strainBar;        // rendered once per device pixel ratio
    QImage m_elementStrainBar; // the same of an elastic body's scale

    std::optional<ComparedFrame> m_comparedFrame;
    CSession m_session;
    WorldFrame m_frame;              // as the world last handed it out
    std::uint64_t m_builtSerial = 0; // m_frame.serial the pictures were built from
    CMeshPicture m_picture;          // the body's
    CMeshPicture m_comparedPicture;  // "Vergleichen": the copy's
    float m_nodeSize = kDefaultNodeSize;
    float m_grabRadius = 0.0f; // model units
    std::unique_ptr<COverlayPainter> m_overlay;
    CPointerTracker m_pointer;        // last pointer position, from (0, 0)
    std::int64_t m_lastFrameTime = 0; // process clock at the start of the last drawn frame, ms
    float m_floorHeight = 0.0f;       // height of the floor list, to rebuild it in a new context
    int m_drawnFrames = 0;
    bool m_dueFrameQueued = false; // a QueueDueFrame paint is pending
    bool m_smoothTurning = false;  // see SetSmoothTurning
    FrameState m_drawnState;       // as of the last drawn frame
    int m_paintCalls = 0;          // paintGL calls, to tell whether a repaint ran at once
    bool m_paintGuard = false;     // OnDraw is running
    bool m_renderGuard = false;    // RenderScene is running
    bool m_sceneReady = false;
    bool m_setupFailed = false;   // final: the view then draws nothing and touches no mesh
    bool m_suppressPaint = false; // EnsureInitialized's off-screen paint draws nothing
};
