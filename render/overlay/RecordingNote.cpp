/*
 * Renders a red dot and a text into one image and copies it to the right end of the frame's top
 * edge. Draw renders again only when the text, font or pixel ratio differs from those stored with
 * the image, then hands the copy to DrawImageAtTop.
 */
#include "render/overlay/RecordingNote.h"

#include "render/overlay/OverlayPainter.h"

#include <GL/gl.h>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

void CRecordingNote::Render(const QString& text, const QFont& font, qreal devicePixelRatio) {
    const QFontMetrics metrics(font);
    const int height = std::max(metrics.height(), 1);
    const int dot = std::max(height - 4, 2);
    const int gap = height / 3 + 1;
    // For a font height of 16 the dot is 12 and the gap 6 wide, so the text starts at 20 and the
    // cell is 22 plus the text width.
    const int width = 2 + dot + gap + std::max(metrics.horizontalAdvance(text), 1) + 2;
    m_image =
        QImage(static_cast<int>(std::ceil(width * devicePixelRatio)),
               static_cast<int>(std::ceil(height * devicePixelRatio)), QImage::Format_RGBA8888);
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 0, 0));
    painter.drawEllipse(2, (height - dot) / 2, dot, dot);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(2 + dot + gap, metrics.ascent(), text);
    painter.end();
    m_text = text;
    m_font = font;
    m_ratio = devicePixelRatio;
}

void CRecordingNote::Draw(const QString& text, const QFont& font, int framebufferWidth,
                          int framebufferHeight, qreal devicePixelRatio) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) {
        return;
    }
    if (m_image.isNull() || text != m_text || font != m_font || devicePixelRatio != m_ratio) {
        Render(text, font, devicePixelRatio);
    }
    // Both widths are device pixels. A note wider than the frame starts at 0, so the dot stays
    // visible.
    const int x = std::max(framebufferWidth - m_image.width(), 0);

    DrawImageAtTop(m_image, x, framebufferWidth, framebufferHeight);
}
