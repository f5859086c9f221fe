#pragma once

#include <QFont>
#include <QImage>

// The colour bar of the strain colours: a title, the scale from blue
// (compressed by the saturation strain) over black (at rest) to red
// (stretched by it), and its three values, on an opaque white cell. RGBA,
// top row first, at `devicePixelRatio`.
QImage StrainBarImage(const QFont& font, qreal devicePixelRatio);
// Whether `image` from StrainBarImage can still be shown at `devicePixelRatio`:
// false for a null image and for one whose title is of another language.
bool IsStrainBarCurrent(const QImage& image, qreal devicePixelRatio);
