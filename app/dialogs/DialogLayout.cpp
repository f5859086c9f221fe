/*
 * Turns dialog units into pixels and finds controls by number. CDialogUnits measures a font once,
 * so a later font change needs a new object. SetControlId stores the id as a dynamic property,
 * which FindControl looks up.
 */
#include "app/dialogs/DialogLayout.h"

#include <QFontMetrics>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
constexpr const char* kControlIdProperty = "controlId";

// Average width of the Latin letters, as dialog base units are measured.
int AverageCharWidth(const QFontMetrics& metrics) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 and halving rounds
    // it. A width of 338 gives 13, then 14 / 2 = 7.
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}
} // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    m_baseX = std::max(1, AverageCharWidth(metrics));
    m_baseY = std::max(1, metrics.height());
}

int CDialogUnits::X(int units) const {
    // Adding half the divisor rounds to the nearest pixel: 7 units at base 6 give 44 / 4 = 11.
    return (units * m_baseX + 2) / 4;
}

int CDialogUnits::Y(int units) const {
    return (units * m_baseY + 4) / 8;
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

QFont DialogFont(int pointSize) {
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void SetControlId(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(QStringLiteral("control%1").arg(id));
}

QWidget* FindControl(const QWidget* dialog, int id) {
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QVariant value = child->property(kControlIdProperty);
        // An untagged child yields an invalid value that converts to 0, so isValid keeps it from
        // matching id 0.
        if (value.isValid() && value.toInt() == id) {
            return child;
        }
    }
    return nullptr;
}
