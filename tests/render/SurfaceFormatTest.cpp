/*
 * Checks the requested surface format and the pixel description derived from it as plain values,
 * without opening a window or a GL context.
 */
#include "render/display/SurfaceFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestedSurfaceFormat, AsksForDoubleBufferedRgbWithDepth) {
    const QSurfaceFormat f = RequestedSurfaceFormat();
    EXPECT_EQ(f.renderableType(), QSurfaceFormat::OpenGL);
    EXPECT_EQ(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(f.redBufferSize() + f.greenBufferSize() + f.blueBufferSize(), 24);
    EXPECT_EQ(f.redBufferSize(), 8);
    EXPECT_EQ(f.alphaBufferSize(), 0);
    EXPECT_EQ(f.depthBufferSize(), 32);
    EXPECT_EQ(f.stencilBufferSize(), 0);
}

TEST(DescribeSurfaceFormat, DirectColourFormatsNeedNoPalette) {
    const PixelFormatDescription d = DescribeSurfaceFormat(RequestedSurfaceFormat());
    EXPECT_EQ(d.colorBits, 24);
    // With eight bits a channel, blue fills bits 0 to 7, green 8 to 15 and red 16 to 23.
    EXPECT_EQ(d.redShift, 16);
    EXPECT_EQ(d.greenShift, 8);
    EXPECT_EQ(d.blueShift, 0);
    EXPECT_FALSE(d.needsPalette);
    EXPECT_TRUE(CreateRGBPalette(d).empty());

    QSurfaceFormat unset; // sizes -1: nothing known
    // Three sizes of -1 would add up to -3, so unknown sizes must count as 0 bits.
    EXPECT_EQ(DescribeSurfaceFormat(unset).colorBits, 0);
}

} // namespace
