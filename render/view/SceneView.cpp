// CSceneView: what every other part of the view builds on. The context and
// its pixel format, the projection, the camera pose and the floor list; the
// view's other files call these, and nothing here calls them.

#include "render/view/SceneView.h"

#include "render/display/SurfaceFormat.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QOpenGLContext>

namespace {

QString ApplicationTitle() {
    const QString title = QApplication::applicationDisplayName();
    return title.isEmpty() ? QStringLiteral("Gelvora") : title;
}

} // namespace

bool CSceneView::MakeContextCurrent() {
    if (!isValid()) {
        return false;
    }
    makeCurrent();
    return true;
}

void CSceneView::EnsureInitialized() {
    if (m_sceneReady || m_setupFailed) {
        return;
    }
    // The context has to share with the compositor of the window the view is
    // shown in, which exists only with the top-level's native window.
    window()->winId();
    // Grabbing creates the context (initializeGL runs); the paint it implies
    // is not a frame anyone sees, so it draws nothing and leaves the throttle alone.
    m_suppressPaint = true;
    grabFramebuffer();
    m_suppressPaint = false;
    if (!m_sceneReady && !m_setupFailed) {
        SetupPixelFormat();
    }
}

bool CSceneView::event(QEvent* event) {
    const bool handled = QOpenGLWidget::event(event);
    // Qt tries to create the context when a visible view gets a size; if it
    // could not, initializeGL never runs and the failure is reported here.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize) && !m_sceneReady && !m_setupFailed &&
        isVisible() && !size().isEmpty() && window()->windowHandle() != nullptr && !isValid()) {
        SetupPixelFormat();
    }
    return handled;
}

CSceneView::SetupFailure CSceneView::ProbeContext() const {
    if (context() == nullptr || !context()->isValid()) {
        return SetupFailure::ChoosePixelFormat; // no context for any format close to the request
    }
    if (!isValid()) {
        return SetupFailure::SetPixelFormat; // a context, but it could not be made current
    }
    return SetupFailure::None;
}

bool CSceneView::SetupPixelFormat() {
    const SetupFailure failure = ProbeContext();
    if (failure == SetupFailure::None) {
        return true;
    }
    m_setupFailed = true;
    const QString text = failure == SetupFailure::ChoosePixelFormat ? tr("ChoosePixelFormat failed")
                                                                    : tr("SetPixelFormat failed");
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, this);
    RunMessageBox(box);
    return false;
}

int CSceneView::RunMessageBox(QMessageBox& box) {
    return box.exec();
}

void CSceneView::CreateRGBPalette() {
    const QSurfaceFormat actual = context() != nullptr ? context()->format() : format();
    m_palette = ::CreateRGBPalette(DescribeSurfaceFormat(actual));
}

void CSceneView::SetUpContext() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    SetProjection(m_clientRect.bottom <= 0
                      ? 1.0
                      : static_cast<double>(m_clientRect.right) / m_clientRect.bottom);
}

void CSceneView::SetProjection(double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
}

CameraPose CSceneView::Pose() const {
    return CameraPose{m_angleY, m_angleX, m_angleZ, m_shiftX, m_shiftY, m_scale};
}

void CSceneView::SetPose(const CameraPose& pose) {
    m_angleY = pose.angleY;
    m_angleX = pose.angleX;
    m_angleZ = pose.angleZ;
    m_shiftX = pose.shiftX;
    m_shiftY = pose.shiftY;
    m_scale = pose.scale;
}

ViewGeometry CSceneView::Geometry() const {
    return ViewGeometry{Pose(), m_distance, static_cast<double>(width()),
                        static_cast<double>(height())};
}

void CSceneView::BuildFloorList(float h) {
    if (m_floorList != -1) {
        return; // an existing floor stays at its height
    }
    if (!m_sceneReady || !MakeContextCurrent()) {
        return;
    }
    const GLuint name = glGenLists(1);
    if (name == 0) {
        return;
    }
    m_floorList = static_cast<int>(name);
    m_floorHeight = h;
    glNewList(name, GL_COMPILE);
    glColor3f(0.7f, 0.7f, 0.7f);
    glBegin(GL_QUADS);
    glVertex3f(-kFloorHalfSide, h, -kFloorHalfSide);
    glVertex3f(kFloorHalfSide, h, -kFloorHalfSide);
    glVertex3f(kFloorHalfSide, h, kFloorHalfSide);
    glVertex3f(-kFloorHalfSide, h, kFloorHalfSide);
    glEnd();
    glEndList();
}

void CSceneView::DeleteFloorList() {
    if (m_floorList == -1) {
        return;
    }
    if (MakeContextCurrent()) {
        glDeleteLists(static_cast<GLuint>(m_floorList), 1);
    }
    m_floorList = -1;
}
