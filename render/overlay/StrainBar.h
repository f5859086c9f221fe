#pragma once

#include <QFont>
#include <QImage>

// What a strain bar shows: the springs' strain (L - L0) / L0 up to
// kStrainSaturation, or the elastic elements' largest principal strain up to
// kElementStrainSaturation (StrainColour.h).
enum class StrainScale { Springs, Elements };

// The colour bar of the strain colours: a title, the scale from blue
// (compressed by the saturation strain) over black (at rest) to red
// (stretched by it), and its three values, on an opaque white cell. RGBA,
// top row first, at `devicePixelRatio`.
QImage StrainBarImage(const QFont& font, qreal devicePixelRatio,
                      StrainScale scale = StrainScale::Springs);
// Whether `image` from StrainBarImage can still be shown at `devicePixelRatio`:
// false for a null image and for one whose title is of another language or scale.
bool IsStrainBarCurrent(const QImage& image, qreal devicePixelRatio,
                        StrainScale scale = StrainScale::Springs);
