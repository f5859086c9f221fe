#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog templates are laid out in dialog units: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an
// eighth of its height. This converts them to pixels for a given font.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int width, int height) const;
    QSize ToPixels(int width, int height) const;

    int BaseUnitX() const { return m_baseX; }
    int BaseUnitY() const { return m_baseY; }

private:
    int m_baseX; // average character width, pixels
    int m_baseY; // character height, pixels
};

// The templates' font, "MS Sans Serif" at the given size in points. Where it
// is missing the font system substitutes its closest sans-serif face.
QFont DialogFont(int pointSize = 8);
