#pragma once

#include "network/GraphicsSeam.h"

class QOpenGLWidget;

// The graphics seam of the network and mesh-file code, backed by a view's
// OpenGL context. Every call makes that context current first, so meshes can
// be created, textured and destroyed from any window-thread code, not only
// from the view's own GL callbacks. While the view has no valid context the
// calls do nothing and ReserveList gives 0.
//
// Texturing is confined to the textured surface: UploadTexture leaves
// GL_TEXTURE_2D off, and the view switches it on only around the surface list
// of a mesh that holds a texture. The image lives in the default texture object.
class CGLGraphicsSeam final : public GraphicsSeam {
public:
    explicit CGLGraphicsSeam(QOpenGLWidget& view);
    CGLGraphicsSeam(const CGLGraphicsSeam&) = delete;
    CGLGraphicsSeam& operator=(const CGLGraphicsSeam&) = delete;
    ~CGLGraphicsSeam() override; // uninstalls itself if installed

    // Makes this the process's graphics seam, or gives it up (only if it is the installed one).
    void Install();
    void Uninstall();

    unsigned int ReserveList() override;
    void DeleteList(unsigned int name) override;
    void UploadTexture(const RgbImage& image) override;
    void DisableTexture() override;

private:
    bool MakeCurrent();

    QOpenGLWidget& m_view;
};
