/*
 * Builds the surface format the view requests and translates a surface format into the channel
 * widths and shifts that the palette code works with.
 */
#include "render/display/SurfaceFormat.h"

#include <algorithm>

QSurfaceFormat RequestedSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(32);
    format.setStencilBufferSize(0);
    return format;
}

PixelFormatDescription DescribeSurfaceFormat(const QSurfaceFormat& format) {
    // Unset sizes are reported as -1.
    const int red = std::max(format.redBufferSize(), 0);
    const int green = std::max(format.greenBufferSize(), 0);
    const int blue = std::max(format.blueBufferSize(), 0);
    PixelFormatDescription description;
    // Alpha is not counted: 8 bits per channel give 24, with red at shift 16, green at 8 and blue
    // at 0.
    description.colorBits = red + green + blue;
    description.redBits = red;
    description.redShift = green + blue;
    description.greenBits = green;
    description.greenShift = blue;
    description.blueBits = blue;
    description.blueShift = 0;
    // With this false, CreateRGBPalette returns an empty palette.
    description.needsPalette = false;
    return description;
}
