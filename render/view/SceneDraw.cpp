// CSceneView: the throttled paint, the frame render and the overlay.

#include "render/display/FrameThrottle.h"
#include "render/overlay/OverlayPainter.h"
#include "render/overlay/OverlayText.h"
#include "render/overlay/StrainBar.h"
#include "render/pictures/MeshPicture.h"
#include "render/view/SceneView.h"

#include <GL/gl.h>
#include <QTimer>
#include <algorithm>

namespace {

// Sets a flag for the lifetime of the guard.
class CFlagGuard {
public:
    explicit CFlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;
    ~CFlagGuard() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

std::int64_t CSceneView::ProcessClock() const {
    return ProcessClockMs();
}

void CSceneView::paintGL() {
    ++m_paintCalls;
    if (m_suppressPaint) {
        return;
    }
    OnDraw();
}

void CSceneView::RequestRedraw() {
    m_session.Dirty() = true;
    RepaintNow();
}

void CSceneView::RepaintNow() {
    const int paintCalls = m_paintCalls;
    repaint();
    if (m_paintCalls != paintCalls || !isVisible() || !MakeContextCurrent()) {
        return;
    }
    // Qt turns a repaint into a later update when it composed the window less
    // than a display refresh ago. The paint handler still runs now, into the
    // frame buffer; that later update puts the frame on screen.
    OnDraw();
}

void CSceneView::RepaintWhenDue() {
    if (m_sceneReady && !m_paintGuard && TurnedAway(ProcessClock())) {
        return;
    }
    RepaintNow();
}

bool CSceneView::TurnedAway(std::int64_t now) {
    if (FrameDue(now, m_lastFrameTime)) {
        return false;
    }
    // A frame of the same pictures from another camera is cheap: drawn at once.
    if (m_smoothTurning && !m_session.Dirty() && m_frame.body.NodeCount() <= kSmoothNodeLimit) {
        return false;
    }
    // The last frame stays up. If it no longer shows the current picture
    // (mesh, camera, size, projection or highlight changed, or Qt replaced
    // the frame buffer with an empty one), one paint is queued for when the
    // frame is due, so the view never stays stale waiting for input.
    if (m_session.Dirty() || CurrentFrameState() != m_drawnState) {
        QueueDueFrame(now);
    }
    return true;
}

void CSceneView::OnDraw() {
    if (!m_sceneReady || m_paintGuard) {
        return;
    }
    const CFlagGuard guard(m_paintGuard);
    const std::int64_t now = ProcessClock();
    if (TurnedAway(now)) {
        return;
    }
    // The worker waits only for the frame to be handed out, not for the
    // picture to be built from it.
    const float simulationTime = TakeFrame();
    OnPictureTaken();
    BuildPictures();
    RenderScene(m_angleY, m_angleX, m_angleZ, m_shiftX, m_shiftY, m_scale);
    m_lastFrameTime = now;
    m_drawnState = CurrentFrameState();
    DrawOverlay(simulationTime);
    ++m_drawnFrames;
    OnFrameDrawn();
}

FrameRequest CSceneView::CurrentFrameRequest() const {
    FrameRequest request;
    request.hoveredNode = m_hoveredNode;
    // The pull's line is drawn again above a textured surface.
    request.pullLine = m_drawMode == DrawMode::Mesh;
    // In strain colours a textured body's surface shows them in every mode.
    request.surface = m_drawMode != DrawMode::Mesh || m_strainColours;
    request.comparedSurface = m_drawMode != DrawMode::Mesh;
    return request;
}

float CSceneView::TakePicture() {
    const float time = TakeFrame();
    BuildPictures();
    return time;
}

float CSceneView::TakeFrame() {
    m_session.TakeFrame(m_frame, CurrentFrameRequest());
    return m_frame.time;
}

void CSceneView::BuildPictures() {
    if (m_frame.serial != m_builtSerial) {
        m_builtSerial = m_frame.serial;
        m_picture.BuildDisplayLists(m_frame.body, m_nodeSize);
        if (m_picture.Pictured()) {
            m_picture.RefreshStrain(m_strainColours);
            if (m_drawMode != DrawMode::Mesh || (m_strainColours && m_picture.Textured())) {
                m_picture.RefreshSurface(m_frame.body, m_strainColours);
            }
        }
        TakeComparedPicture();
    }
}

CSceneView::CapturedFrame CSceneView::CaptureFrame() {
    CapturedFrame frame;
    if (!m_sceneReady || m_setupFailed || m_paintGuard || !MakeContextCurrent()) {
        return frame;
    }
    const CFlagGuard guard(m_paintGuard);
    frame.time = TakePicture();
    RenderScene(m_angleY, m_angleX, m_angleZ, m_shiftX, m_shiftY, m_scale);
    DrawOverlay(frame.time);
    const qreal ratio = devicePixelRatioF();
    frame.width = static_cast<int>(width() * ratio);
    frame.height = static_cast<int>(height() * ratio);
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(frame.height));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    // OpenGL's rows run bottom up.
    frame.rgba.resize(bottomUp.size());
    for (int row = 0; row < frame.height; ++row) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(frame.height - 1 - row) * rowBytes,
                    rowBytes, frame.rgba.data() + static_cast<std::size_t>(row) * rowBytes);
    }
    return frame;
}

CSceneView::FrameState CSceneView::CurrentFrameState() const {
    const qreal ratio = devicePixelRatioF();
    return FrameState{Pose(),
                      static_cast<int>(width() * ratio),
                      static_cast<int>(height() * ratio),
                      m_clientRect.right,
                      m_clientRect.bottom,
                      m_hoveredNode,
                      m_drawMode,
                      m_strainColours,
                      m_scalpel.Stroke().size()};
}

void CSceneView::QueueDueFrame(std::int64_t now) {
    if (m_dueFrameQueued) {
        return;
    }
    m_dueFrameQueued = true;
    const auto wait = static_cast<int>(std::clamp<std::int64_t>(
        m_lastFrameTime + kFrameIntervalMs + 1 - now, 1, kFrameIntervalMs + 1));
    QTimer::singleShot(wait, Qt::PreciseTimer, this, [this] {
        m_dueFrameQueued = false;
        update();
    });
}

void CSceneView::RenderScene(float angleY, float angleX, float angleZ, float shiftX, float shiftY,
                             float scale) {
    if (m_renderGuard) {
        return;
    }
    const CFlagGuard guard(m_renderGuard);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A model point is turned about z, then x, then y, then scaled, then moved;
    // shift and distance are not scaled.
    glPushMatrix();
    glTranslatef(-shiftX, shiftY, -m_distance);
    glScalef(scale, scale, scale);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);

    // The worker may step the mesh meanwhile: only the pictures, built from
    // the frame the world handed out, are read here.
    const CMeshPicture* picture = m_picture.Pictured() ? &m_picture : nullptr;
    // A body without a surface (a mesh file that is no body of revolution) shows its net.
    const bool noSurface = picture == nullptr || picture->Surface().TriangleCount() == 0;
    const DrawMode mode = noSurface ? DrawMode::Mesh : m_drawMode;
    // In strain colours a textured body's surface is the lit, coloured one.
    const bool strainSurface = m_strainColours && picture != nullptr && picture->Textured() &&
                               picture->Surface().TriangleCount() > 0;
    if (picture != nullptr && mode == DrawMode::Mesh && strainSurface) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        picture->Surface().Draw();
        glDisable(GL_POLYGON_OFFSET_FILL);
        picture->Draw();
    } else if (picture != nullptr && mode == DrawMode::Mesh) {
        picture->Draw();
        if (picture->Textured()) {
            picture->DrawTexturedSurface();
            DrawPullLine(); // would be hidden behind the surface
        }
    } else if (picture != nullptr) {
        picture->DrawSurface(mode == DrawMode::MeshAndSurface);
    }
    DrawComparedBody(mode);
    if (m_floorList != -1) {
        glCallList(static_cast<GLuint>(m_floorList));
    }
    if (picture != nullptr && mode != DrawMode::Mesh) {
        picture->DrawOverlays();
    }
    DrawHoverHighlight(); // overlay step of its own, outside the mesh picture

    glPopMatrix();
    DrawStroke();
    if (m_strainColours) {
        DrawStrainBar();
    }
    glFinish(); // the frame is complete before Qt composes it onto the window
}

void CSceneView::DrawOverlay(float simulationTime) {
    const qreal ratio = devicePixelRatioF();
    m_overlay->Draw(QString::fromStdString(OverlayText(simulationTime)), font(),
                    static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), ratio);
    DrawComparedLabels();
}

void CSceneView::SetStrainColours(bool on) {
    if (on == m_strainColours) {
        return;
    }
    m_strainColours = on;
    RequestRedraw(); // the colours are taken with the next picture
}

void CSceneView::DrawStrainBar() {
    const qreal ratio = devicePixelRatioF();
    const auto framebufferWidth = static_cast<int>(width() * ratio);
    const auto framebufferHeight = static_cast<int>(height() * ratio);
    // The springs' bar for a body of springs, the elements' for an elastic
    // one, one under the other when both are shown.
    const auto shows = [&](bool (CMeshPicture::*has)() const) {
        return (m_picture.Pictured() && (m_picture.*has)()) ||
               (m_comparedPicture.Pictured() && (m_comparedPicture.*has)());
    };
    const bool elements = shows(&CMeshPicture::HasElasticBody);
    const bool springs = !elements || shows(&CMeshPicture::HasSpringBody);
    int y = 0;
    for (const auto& [scale, image] : {std::pair{StrainScale::Springs, &m_strainBar},
                                       std::pair{StrainScale::Elements, &m_elementStrainBar}}) {
        if (!(scale == StrainScale::Springs ? springs : elements)) {
            continue;
        }
        if (!IsStrainBarCurrent(*image, ratio, scale)) {
            *image = StrainBarImage(font(), ratio, scale);
        }
        DrawImageAt(*image, std::max(framebufferWidth - image->width(), 0), y, framebufferWidth,
                    framebufferHeight);
        y += image->height();
    }
}

void CSceneView::SetDrawMode(DrawMode mode) {
    if (mode == m_drawMode) {
        return;
    }
    m_drawMode = mode;
    RequestRedraw(); // the surface arrays are filled at the next rebuild
}
