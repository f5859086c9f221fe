#include "app/dialogs/AboutDlg.h"

#include "app/dialogs/DialogControls.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/CommandIds.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr const char* kContact = "maintainers@users.noreply.c-seed-2774ae73.example";

// The two columns of four lines under the description; translated in context "CAboutDlg"
// (the names and the address are the same in every language).
constexpr const char* kColumns[2][4] = {
    {"Gelvora project", QT_TRANSLATE_NOOP("CAboutDlg", "Feder-Masse-Netze"),
     QT_TRANSLATE_NOOP("CAboutDlg", "Qt 6 und OpenGL 1.1"), "Version 1.0"},
    {QT_TRANSLATE_NOOP("CAboutDlg", "Kontakt: Gelvora maintainers"),
     QT_TRANSLATE_NOOP("CAboutDlg", "Fehlerberichte und Fragen"),
     QT_TRANSLATE_NOOP("CAboutDlg", "über das Projektarchiv"), kContact},
};
// The left column ends at 9 + 125 = 134, two units before the right one starts. The right one ends
// at 136 + 166 = 302, level with the description's right edge at 7 + 295.
constexpr int kColumnX[2] = {9, 136};
constexpr int kColumnWidth[2] = {125, 166};
constexpr int kLineY[4] = {74, 82, 90, 99};

QLabel* AddText(QWidget* dialog, const QString& text, const QRect& rect) {
    auto* label = new QLabel(text, dialog);
    label->setGeometry(rect);
    return label;
}

// A line that must stay whole (an address) gets a smaller font rather than being cut.
void ShrinkToFit(QLabel* label) {
    QFont font = label->font();
    // Stops at 6 points even if the text is still too wide, so an 8-point label shrinks by two
    // steps at most.
    while (font.pointSize() > 6 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSize(font.pointSize() - 1);
    }
    label->setFont(font);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Info about Gelvora"));
    setFont(DialogFont(8));
    const CDialogUnits du(font());
    SetTemplateSize(*this, du, 309, 114);

    auto* icon = new QLabel(this);
    SetControlId(icon, res::IDR_MAINFRAME);
    icon->setPixmap(QIcon(QStringLiteral(":/res/images/gelvora_32.png")).pixmap(32, 32));
    icon->setGeometry(du.X(7), du.Y(7), 32, 32);

    AddText(this, tr("Gelvora, Demoprogram"), du.Rect(40, 10, 119, 8));
    AddText(this, QStringLiteral("2026"), du.Rect(40, 20, 119, 8));

    QPushButton* ok = CDialogControls(*this, du).AddButton(res::IDOK, tr("OK"), 270, 7, 32, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QLabel* description =
        AddText(this,
                tr("Diese Demonstration zeigt, wie sich deformierbare Objekte unter äußeren "
                   "Kräften verhalten. Die Simulation verwendet neuronale Netze. Die "
                   "Lernkomponente ist nicht Teil dieser Demonstration."),
                du.Rect(7, 43, 295, 22));
    description->setWordWrap(true);
    // Three lines in a wider substitute font need more than the template's two-line box; it
    // grows downwards into the free space above the columns, never shrinks.
    description->resize(
        description->width(),
        std::max(description->height(), description->heightForWidth(description->width())));

    for (int column = 0; column < 2; ++column) {
        for (int line = 0; line < 4; ++line) {
            QLabel* label =
                AddText(this, tr(kColumns[column][line]),
                        du.Rect(kColumnX[column], kLineY[line], kColumnWidth[column], 8));
            ShrinkToFit(label);
        }
    }
}

int CAboutDlg::DoModal() {
    return RunModal(*this);
}
