/*
 * Searches and compares images pixel by pixel, so that tests can make statements about a grabbed
 * frame without a stored picture. Count and TopRow share one colour match with a tolerance and
 * clip their search area to the image; SameOutside compares exactly.
 */
#include "FrameProbe.h"

#include <cstdlib>

namespace frameprobe {

namespace {

// The limit is inclusive and alpha is ignored: with a tolerance of 2, a channel of 250 matches 252
// but 249 does not.
bool Near(QRgb pixel, QColor colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

int Count(const QImage& image, QColor colour, int tolerance, QRect area) {
    // Only a null area means the whole image. One that lies wholly outside gives an empty region,
    // and the count stays 0.
    const QRect region = area.isNull() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            count += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

int TopRow(const QImage& image, QColor colour, int tolerance, QRect area) {
    const QRect region = area.isNull() ? image.rect() : area.intersected(image.rect());
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (Near(image.pixel(x, y), colour, tolerance)) {
                // Rows are scanned from the top, so the first match is already the answer.
                return y;
            }
        }
    }
    return -1;
}

bool SameOutside(const QImage& a, const QImage& b, QRect ignore) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The default null rectangle contains no point, so then the whole image is compared.
            if (!ignore.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace frameprobe
