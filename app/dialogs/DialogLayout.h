#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// Places controls by dialog units, the resource coordinates of the dialogs:
// one horizontal unit is a quarter of the dialog font's average character
// width, one vertical unit an eighth of its height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    // A rectangle given as x, y, width and height in dialog units.
    QRect Rect(int x, int y, int width, int height) const;

private:
    int m_baseX; // average character width, px
    int m_baseY; // character height, px
};

// The dialog font of a resource: "MS Sans Serif" at the given size, or the
// closest sans-serif face the system has.
QFont DialogFont(int pointSize);

// Tags a control with its resource id, so that code and tests find it by id.
void SetControlId(QWidget* control, int id);
// The child of `dialog` tagged with `id`, or null.
QWidget* FindControl(const QWidget* dialog, int id);
template <class T> T* FindControlAs(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}
