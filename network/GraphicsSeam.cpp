/*
 * Chooses which seam receives graphics calls: the installed one, shared by all threads, or a no-op
 * fallback. A flag kept per thread is tested first and overrides the installation.
 */
#include "GraphicsSeam.h"

namespace {
// Stands in when no renderer is installed: meshes get list name 0 and
// texture calls do nothing.
class NoGraphics final : public GraphicsSeam {
public:
    unsigned int ReserveList() override { return 0; }
    void DeleteList(unsigned int) override {}
    void UploadTexture(const RgbImage&) override {}
    void DisableTexture() override {}
};

NoGraphics& Fallback() {
    static NoGraphics seam;
    return seam;
}

thread_local bool t_noGraphics = false;

GraphicsSeam*& Installed() {
    static GraphicsSeam* seam = nullptr;
    return seam;
}
} // namespace

GraphicsSeam& Graphics() {
    if (t_noGraphics) {
        return Fallback();
    }
    GraphicsSeam* seam = Installed();
    return seam != nullptr ? *seam : Fallback();
}

void InstallGraphicsSeam(GraphicsSeam* seam) {
    Installed() = seam;
}

// The earlier flag is saved so that guards can nest: when an inner one ends, the outer still
// holds.
CNoGraphicsHere::CNoGraphicsHere() : m_before(t_noGraphics) {
    t_noGraphics = true;
}

CNoGraphicsHere::~CNoGraphicsHere() {
    t_noGraphics = m_before;
}
