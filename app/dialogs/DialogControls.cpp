#include "app/dialogs/DialogControls.h"

#include "app/dialogs/DialogNumbers.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

constexpr qsizetype kMaxFieldCharacters = 99;

// The substitute font can be wider than the one the template was laid out
// for: a one-line control that would cut its text grows to `needed` pixels,
// keeping its left edge (or its centre, when centred) but staying inside the
// dialog when it can. It never shrinks.
void WidenTo(QWidget& widget, int needed, bool centred) {
    const QRect box = widget.geometry();
    if (needed <= box.width()) {
        return;
    }
    int left = centred ? box.center().x() - needed / 2 : box.left();
    if (const QWidget* parent = widget.parentWidget()) {
        left = std::min(left, parent->width() - needed);
    }
    widget.setGeometry(std::max(0, left), box.top(), needed, box.height());
}

void WidenToText(QWidget& widget, bool centred) {
    WidenTo(widget, widget.sizeHint().width(), centred);
}

// The width an edit field needs to show its whole text, as QLineEdit lays it
// out: the text, 2 px of margin on each side, its text margins, one pixel for
// the cursor behind the last character, and the frame the style draws.
int EditWidthForText(const QLineEdit& edit) {
    const QMargins margins = edit.textMargins();
    const int content = edit.fontMetrics().horizontalAdvance(edit.text()) + 2 * 2 + margins.left() +
                        margins.right() + 1;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(content, edit.height()), &edit)
        .width();
}

} // namespace

CDialogControls::CDialogControls(QDialog& dialog, const CDialogUnits& units)
    : m_dialog(dialog), m_units(units) {}

QPushButton* CDialogControls::AddButton(int id, const QString& text, int x, int y, int w, int h) {
    auto* button = new QPushButton(text, &m_dialog);
    SetControlId(button, id);
    button->setGeometry(m_units.Rect(x, y, w, h));
    return button;
}

QLabel* CDialogControls::AddLabel(const QString& text, int x, int y, int w, int h, bool centred) {
    auto* label = new QLabel(text, &m_dialog);
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setGeometry(m_units.Rect(x, y, w, h));
    // A box of two lines or more wraps its text; a one-line box never cuts it.
    if (label->height() >= 2 * label->fontMetrics().height()) {
        label->setWordWrap(true);
    } else {
        WidenToText(*label, centred);
    }
    return label;
}

QLineEdit* CDialogControls::AddEdit(int id, int x, int y, int w, int h, bool digitsOnly,
                                    bool centred) {
    auto* edit = new QLineEdit(&m_dialog);
    SetControlId(edit, id);
    edit->setGeometry(m_units.Rect(x, y, w, h));
    if (centred) {
        edit->setAlignment(Qt::AlignHCenter);
    }
    if (digitsOnly) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    return edit;
}

QCheckBox* CDialogControls::AddCheckBox(int id, const QString& text, int x, int y, int w, int h) {
    auto* box = new QCheckBox(text, &m_dialog);
    SetControlId(box, id);
    box->setGeometry(m_units.Rect(x, y, w, h));
    WidenToText(*box, false);
    return box;
}

void SetTemplateSize(QDialog& dialog, const CDialogUnits& units, int w, int h) {
    dialog.setFixedSize(units.X(w), units.Y(h));
}

std::string FieldText(const QLineEdit& edit) {
    return edit.text().left(kMaxFieldCharacters).toStdString();
}

void SetFieldText(QLineEdit& edit, const std::string& text) {
    edit.setText(QString::fromStdString(text));
    // "-0.300000" must not lose its sign to a field laid out for a narrower font.
    WidenTo(edit, EditWidthForText(edit), (edit.alignment() & Qt::AlignHCenter) != 0);
}

void ReadIntField(const QLineEdit& edit, std::int32_t& value) {
    if (const auto parsed = ParseLeadingInt(FieldText(edit))) {
        value = *parsed;
    }
}

void ReadFloatField(const QLineEdit& edit, float& value) {
    if (const auto parsed = ParseLeadingFloat(FieldText(edit))) {
        value = *parsed;
    }
}
