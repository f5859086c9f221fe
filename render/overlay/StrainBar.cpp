/*
 * Paints the legend for the strain colours into an image: title on top, colour bar below it, three
 * labels under the bar. The chosen scale changes the title and the labels, while the gradient
 * stays the same. The title is also stored in the image as text, and the check for a current image
 * compares it with the title that would be used now.
 */
#include "render/overlay/StrainBar.h"

#include "render/pictures/StrainColour.h"
#include "res/Strings.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kBarWidth = 160; // logical pixels
constexpr int kBarHeight = 12;
constexpr int kMargin = 6;

QColor ColourAt(double strain) {
    const std::array<float, 3> c = StrainColour(strain);
    return QColor::fromRgbF(c[0], c[1], c[2]);
}

// A strain as the German window writes it: decimal comma, a sign but at 0.
QString StrainLabel(double strain) {
    // The magnitude is formatted without its sign, which is added below: -0.05 becomes 0,05 behind
    // a true minus sign.
    QString number =
        QString::number(std::fabs(strain), 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
    if (strain > 0.0) {
        return QStringLiteral("+") + number;
    }
    if (strain < 0.0) {
        return QString::fromUtf8("\u2212") + number;
    }
    return number;
}

QString Title(StrainScale scale) {
    return res::QtString(scale == StrainScale::Elements ? res::IDS_ELEMENT_STRAIN_BAR
                                                        : res::IDS_STRAIN_BAR);
}

} // namespace

QImage StrainBarImage(const QFont& font, qreal devicePixelRatio, StrainScale scale) {
    const QFontMetrics metrics(font);
    const QString title = Title(scale);
    // The labels give the scale's own strains; the colours are the springs' ramp.
    const double saturation =
        scale == StrainScale::Elements ? kElementStrainSaturation : kStrainSaturation;
    // A title wider than the bar widens the whole cell, so it is not cut off.
    const int width = std::max(kBarWidth, metrics.horizontalAdvance(title)) + 2 * kMargin;
    // With a font height of 16 this is 6 + 16 + 2 + 12 + 2 + 16 + 6 = 60 logical pixels.
    const int height = kMargin + metrics.height() + 2 + kBarHeight + 2 + metrics.height() + kMargin;
    QImage image(static_cast<int>(std::ceil(width * devicePixelRatio)),
                 static_cast<int>(std::ceil(height * devicePixelRatio)), QImage::Format_RGBA8888);
    image.setDevicePixelRatio(devicePixelRatio);
    image.setText(QStringLiteral("title"), title); // the language the picture speaks
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = kMargin;
    painter.drawText(kMargin, y + metrics.ascent(), title);
    y += metrics.height() + 2;
    // The bar keeps its width and sits at the right margin: a title 200 wide makes the cell 212
    // wide and starts the bar at 46.
    const QRect bar(width - kMargin - kBarWidth, y, kBarWidth, kBarHeight);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0.0, ColourAt(-kStrainSaturation));
    // The stop in the middle holds the colour at rest; without it the two end colours would blend
    // straight into each other.
    gradient.setColorAt(0.5, ColourAt(0.0));
    gradient.setColorAt(1.0, ColourAt(kStrainSaturation));
    painter.fillRect(bar, gradient);
    // From here y is the baseline of the labels, no longer a top edge.
    y += kBarHeight + 2 + metrics.ascent();
    const QString low = StrainLabel(-saturation);
    const QString high = StrainLabel(saturation);
    const QString middle = StrainLabel(0.0);
    painter.drawText(bar.left(), y, low);
    painter.drawText(bar.center().x() - metrics.horizontalAdvance(middle) / 2, y, middle);
    // QRect::right() is the last column inside the bar, so 1 is added to end the label flush with
    // its edge.
    painter.drawText(bar.right() + 1 - metrics.horizontalAdvance(high), y, high);
    painter.end();
    return image;
}

bool IsStrainBarCurrent(const QImage& image, qreal devicePixelRatio, StrainScale scale) {
    return !image.isNull() && image.devicePixelRatio() == devicePixelRatio &&
           image.text(QStringLiteral("title")) == Title(scale);
}
