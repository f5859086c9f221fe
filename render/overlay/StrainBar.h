#pragma once

#include <QFont>
#include <QImage>

// The colour bar of the strain colours: a title, the scale from blue
// (compressed by the saturation strain) over black (at rest) to red
// (stretched by it), and its three values, on an opaque white cell. RGBA,
// top row first, at `devicePixelRatio`.
QImage StrainBarImage(const QFont& font, qreal devicePixelRatio);
