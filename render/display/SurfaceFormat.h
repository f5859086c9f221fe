#pragma once

#include "render/display/Palette.h"

#include <QSurfaceFormat>

// The pixel format the view asks for: RGBA, double-buffered, 24 colour bits
// (8 per channel, no alpha), a 32-bit depth buffer, no stencil. The platform
// gives the closest format it has.
QSurfaceFormat RequestedSurfaceFormat();

// The palette's view of a surface format. Surface formats are always direct
// colour, so they never need a palette; channels are laid out blue lowest,
// then green, then red.
PixelFormatDescription DescribeSurfaceFormat(const QSurfaceFormat& format);
