// CSceneView: construction and teardown, scene start-up, a re-created
// context and resize.

#include "network/LatticeFromParameters.h"
#include "render/display/FrameThrottle.h"
#include "render/display/SurfaceFormat.h"
#include "render/overlay/OverlayPainter.h"
#include "render/view/SceneView.h"

#include <GL/gl.h>
#include <memory>

CSceneView::CSceneView(QWidget* parent)
    : QOpenGLWidget(parent), m_overlay(std::make_unique<COverlayPainter>()) {
    setFormat(RequestedSurfaceFormat());
    // Each drawn frame covers the whole view; between frames the last one stays
    // up. Nothing may clear the view behind its back: no background fill, and
    // the frame buffer keeps its content when a paint draws nothing.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true); // moves without a button still repaint
    setFocusPolicy(
        Qt::StrongFocus); // Ctrl pressed and released over the view shows the node under it
    // The hovered node's tool tip follows its values while the pointer rests.
    m_tipTimer.setInterval(static_cast<int>(kFrameIntervalMs));
    connect(&m_tipTimer, &QTimer::timeout, this, [this] { ShowNodeTip(); });
}

CSceneView::~CSceneView() {
    // The derived view has stopped the worker: the session is the window
    // thread's alone. The lists are released while the context still exists.
    DeleteFloorList();
    if (MakeContextCurrent()) {
        m_picture.ReleaseGraphics();
        m_comparedPicture.ReleaseGraphics();
    }
    m_session.ReleaseMesh().reset();
    m_palette.clear();
}

void CSceneView::initializeGL() {
    if (m_setupFailed) {
        return;
    }
    if (m_sceneReady) {
        RestoreGraphics(); // Qt re-created the context
        return;
    }
    InitOpenGL();
}

void CSceneView::InitOpenGL() {
    // Qt has created the context from RequestedSurfaceFormat() (the closest
    // format it has) and made it current on the widget's frame buffer.
    if (!SetupPixelFormat()) {
        return;
    }
    CreateRGBPalette();
    m_clientRect = ClientRect{0, 0, width(), height()};
    SetUpContext();
    StartScene();
}

void CSceneView::StartScene() {
    m_distance = 4.5f;
    SetPose(CameraPose{});
    m_floorList = -1;
    // A mesh put in place before the context existed is kept and gets its
    // graphics now; otherwise the default lattice.
    if (m_session.Mesh() == nullptr) {
        m_session.ReplaceMesh([this] { return NewLatticeFrom(m_session.Parameters()); });
    }
    // The first picture is taken now, and once more with the first frame.
    m_session.Dirty() = true;
    TakePicture();
    m_session.Submit(command::SetTime{0.0f});
    m_session.Dirty() = true;
    m_sceneReady = true;
}

void CSceneView::RestoreGraphics() {
    // Every list name and the texture died with the old context.
    SetUpContext();
    if (m_floorList != -1) {
        m_floorList = -1;
        BuildFloorList(m_floorHeight);
    }
    m_picture.ForgetGraphics();
    m_comparedPicture.ForgetGraphics();
    m_session.Dirty() = true; // the next frame uploads the texture and compiles the list again
}

void CSceneView::resizeGL(int width, int height) {
    OnSize(width, height);
}

void CSceneView::OnSize(int width, int height) {
    // Qt has done its own size processing (a frame buffer of the new size).
    if (!m_sceneReady || height <= 0 || !MakeContextCurrent()) {
        return; // minimised or no context: viewport, projection and size stay
    }
    const qreal ratio = devicePixelRatioF();
    const auto setViewport = [&] {
        glViewport(0, 0, static_cast<GLsizei>(width * ratio), static_cast<GLsizei>(height * ratio));
    };
    setViewport();
    if (width < m_clientRect.right || height < m_clientRect.bottom) {
        // Drawn with the new viewport and the previous projection.
        RepaintNow();
        // The repaint's composition may have switched contexts, and Qt sets
        // the viewport to the widget's size before every paint it runs.
        MakeContextCurrent();
        setViewport();
    }
    m_clientRect.right = width;
    m_clientRect.bottom = height;
    SetProjection(static_cast<double>(width) / height);
}
