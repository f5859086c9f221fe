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

GraphicsSeam*& Installed() {
    static GraphicsSeam* seam = nullptr;
    return seam;
}
} // namespace

GraphicsSeam& Graphics() {
    GraphicsSeam* seam = Installed();
    return seam != nullptr ? *seam : Fallback();
}

void InstallGraphicsSeam(GraphicsSeam* seam) {
    Installed() = seam;
}
