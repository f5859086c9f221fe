#pragma once

struct RgbImage;

// The only way the network and mesh-file code reach the graphics library.
// The renderer installs an implementation that makes its context current and
// issues the OpenGL calls; with none installed (tests, headless runs) every
// call is a no-op and ReserveList gives 0, so meshes work without a context.
class GraphicsSeam {
public:
    virtual ~GraphicsSeam() = default;
    // One new display-list name (glGenLists(1)).
    virtual unsigned int ReserveList() = 0;
    // glDeleteLists(name, 1).
    virtual void DeleteList(unsigned int name) = 0;
    // Makes the image the current 2-D texture with all mipmap levels
    // (unpack alignment 1, gluBuild2DMipmaps, GL_DECAL) and switches texturing on.
    virtual void UploadTexture(const RgbImage& image) = 0;
    // Switches texturing off.
    virtual void DisableTexture() = 0;
};

// The installed seam; a no-op seam when none is installed or on a thread
// that holds a CNoGraphicsHere. Window thread only otherwise.
GraphicsSeam& Graphics();
// Installs `seam` (not owned; null restores the no-op seam).
void InstallGraphicsSeam(GraphicsSeam* seam);

// While one exists, Graphics() on its thread is the no-op seam: a thread that
// builds a mesh for the window (an import) leaves the window's context alone.
// The window names the mesh's picture when it first draws it.
class CNoGraphicsHere {
public:
    CNoGraphicsHere();
    CNoGraphicsHere(const CNoGraphicsHere&) = delete;
    CNoGraphicsHere& operator=(const CNoGraphicsHere&) = delete;
    ~CNoGraphicsHere();

private:
    bool m_before;
};
