#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Writes a line of text into the top-left corner of the current OpenGL frame:
// black on an opaque white cell, rendered with a QPainter into an image and
// copied with glDrawPixels. Goes through the fixed-function pipeline only, so
// it leaves no shader, buffer or texture binding behind; the GL state it
// changes is saved and restored around the copy.
class COverlayPainter {
public:
    // `framebufferWidth`/`framebufferHeight` in device pixels; `devicePixelRatio`
    // scales the text like the rest of the widget.
    void Draw(const QString& text, const QFont& font, int framebufferWidth, int framebufferHeight,
              qreal devicePixelRatio);

private:
    void Render(const QString& text, const QFont& font, qreal devicePixelRatio);

    QImage m_image; // the rendered text, top row first
    QString m_text;
    QFont m_font;
    qreal m_ratio = 0.0;
};

// `text` black on an opaque white cell of its own size, scaled by
// `devicePixelRatio`: the image the time overlay shows.
QImage TextCellImage(const QString& text, const QFont& font, qreal devicePixelRatio);

// Copies `image` (RGBA, top row first) to the current frame with its top-left
// corner at device pixel x of the top edge, through the fixed-function
// pipeline; the GL state it changes is saved and restored around the copy.
void DrawImageAtTop(const QImage& image, int x, int framebufferWidth, int framebufferHeight);
// The same with the image's top edge y device pixels below the frame's top.
void DrawImageAt(const QImage& image, int x, int y, int framebufferWidth, int framebufferHeight);
