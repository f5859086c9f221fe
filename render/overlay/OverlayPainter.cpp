/*
 * Renders text into an image and copies images into the current OpenGL frame. Draw keeps the last
 * image together with the text, font and pixel ratio it was made from, and renders again only when
 * one of them differs. The copy functions then place the image by device pixels and need a current
 * GL context.
 */
#include "render/overlay/OverlayPainter.h"

#include <GL/gl.h>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

void COverlayPainter::Render(const QString& text, const QFont& font, qreal devicePixelRatio) {
    m_image = TextCellImage(text, font, devicePixelRatio);
    m_text = text;
    m_font = font;
    m_ratio = devicePixelRatio;
}

QImage TextCellImage(const QString& text, const QFont& font, qreal devicePixelRatio) {
    const QFontMetrics metrics(font);
    const int width = std::max(metrics.horizontalAdvance(text), 1);
    const int height = std::max(metrics.height(), 1);
    // The image is sized in device pixels, rounded up so that a fractional ratio cuts nothing off:
    // 101 wide at ratio 1.5 gives 152.
    QImage image(static_cast<int>(std::ceil(width * devicePixelRatio)),
                 static_cast<int>(std::ceil(height * devicePixelRatio)), QImage::Format_RGBA8888);
    // Set before the painter is created, so that the painter takes logical coordinates and scales
    // them itself.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent puts the top of the line at the image's top edge.
    painter.drawText(0, metrics.ascent(), text);
    return image;
}

void COverlayPainter::Draw(const QString& text, const QFont& font, int framebufferWidth,
                           int framebufferHeight, qreal devicePixelRatio) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) {
        return;
    }
    if (m_image.isNull() || text != m_text || font != m_font || devicePixelRatio != m_ratio) {
        Render(text, font, devicePixelRatio);
    }

    DrawImageAtTop(m_image, 0, framebufferWidth, framebufferHeight);
}

void DrawImageAtTop(const QImage& image, int x, int framebufferWidth, int framebufferHeight) {
    DrawImageAt(image, x, 0, framebufferWidth, framebufferHeight);
}

void DrawImageAt(const QImage& image, int x, int y, int framebufferWidth, int framebufferHeight) {
    // Covers the two enables, the raster position, the pixel zoom and the matrix mode. Matrices
    // are not part of it and are pushed separately.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, framebufferWidth, 0.0, framebufferHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The bottom-left corner is a valid raster position whatever the size;
    // an empty bitmap then moves it to (x, y from the top) without clipping.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(x), static_cast<GLfloat>(framebufferHeight - y),
             nullptr);
    glPixelZoom(1.0f, -1.0f); // image rows run top to bottom
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A row length or skip left over from another upload would shear or shift the image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());

    // Modelview is still the current mode here, so its matrix is popped first.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib(); // also restores the matrix mode
}
