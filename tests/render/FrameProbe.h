#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Pixel statistics of a grabbed frame.
namespace frameprobe {

// Pixels within `tolerance` of `colour` in every channel, inside `area` (whole image when null).
int Count(const QImage& image, QColor colour, int tolerance = 2, QRect area = {});

// Topmost row holding a pixel near `colour` inside `area` (whole image when null), or -1.
int TopRow(const QImage& image, QColor colour, int tolerance = 2, QRect area = {});

// True when both images have the same size and pixels outside `ignore`.
bool SameOutside(const QImage& a, const QImage& b, QRect ignore = {});

} // namespace frameprobe
