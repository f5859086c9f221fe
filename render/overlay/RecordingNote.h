#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// The note in the top-right corner of the view while a recording runs: a red
// dot and a text (the recorded seconds), on an opaque white cell, copied
// into the current OpenGL frame with glDrawPixels as the time overlay is.
class CRecordingNote {
public:
    void Draw(const QString& text, const QFont& font, int framebufferWidth, int framebufferHeight,
              qreal devicePixelRatio);

private:
    void Render(const QString& text, const QFont& font, qreal devicePixelRatio);

    QImage m_image; // top row first
    QString m_text;
    QFont m_font;
    qreal m_ratio = 0.0;
};
