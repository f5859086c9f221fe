#include "render/GLGraphicsSeam.h"

#include "network/RgbImage.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QOpenGLWidget>

namespace {

// The seam currently installed by a view, so a view only ever uninstalls its own.
CGLGraphicsSeam* g_installed = nullptr;

} // namespace

CGLGraphicsSeam::CGLGraphicsSeam(QOpenGLWidget& view) : m_view(view) {}

CGLGraphicsSeam::~CGLGraphicsSeam() {
    Uninstall();
}

void CGLGraphicsSeam::Install() {
    InstallGraphicsSeam(this);
    g_installed = this;
}

void CGLGraphicsSeam::Uninstall() {
    if (g_installed == this) {
        InstallGraphicsSeam(nullptr);
        g_installed = nullptr;
    }
}

bool CGLGraphicsSeam::MakeCurrent() {
    if (!m_view.isValid()) {
        return false;
    }
    m_view.makeCurrent();
    return true;
}

unsigned int CGLGraphicsSeam::ReserveList() {
    if (!MakeCurrent()) {
        return 0;
    }
    return glGenLists(1);
}

void CGLGraphicsSeam::DeleteList(unsigned int name) {
    if (name == 0 || !MakeCurrent()) {
        return;
    }
    glDeleteLists(name, 1);
}

void CGLGraphicsSeam::UploadTexture(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || !image.pixels || !MakeCurrent()) {
        return;
    }
    // The image goes into the default texture object, which the surface list
    // samples; another binding (a frame buffer's texture) must not receive it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of RgbImage have no padding
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE,
                      image.pixels.get());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

void CGLGraphicsSeam::DisableTexture() {
    if (MakeCurrent()) {
        glDisable(GL_TEXTURE_2D);
    }
}
