/*
 * Reports an error as three texts in a fixed-size box that closes with OK. The caller fills the
 * public strings first; DoModal copies them into the labels just before the modal run, so a string
 * changed while the box is open does not reach the screen.
 */
#include "app/dialogs/ErrorDlg.h"

#include "app/dialogs/DialogControls.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/CommandIds.h"

#include <QLabel>
#include <QPushButton>

namespace {
QLabel* AddStatic(QWidget* dialog, const CDialogUnits& du, int id, const QString& placeholder,
                  int y) {
    auto* label = new QLabel(placeholder, dialog);
    SetControlId(label, id);
    label->setGeometry(du.Rect(7, y, 173, 11));
    return label;
}
} // namespace

CErrorDlg::CErrorDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Error"));
    setFont(DialogFont(10));
    const CDialogUnits du(font());
    SetTemplateSize(*this, du, 187, 82);

    // The placeholders stay visible only if the dialog is shown without DoModal, which replaces
    // all three.
    m_function = AddStatic(this, du, res::IDC_ERROR_FUNCTION, tr("Function"), 7);
    m_line = AddStatic(this, du, res::IDC_ERROR_LINE, tr("Row"), 24);
    m_error = AddStatic(this, du, res::IDC_ERROR_MESSAGE, tr("Error message"), 42);

    QPushButton* ok = CDialogControls(*this, du).AddButton(res::IDOK, tr("OK"), 70, 61, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int CErrorDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void CErrorDlg::OnInitDialog() {
    // A text of up to 255 characters passes whole; a longer one loses its tail.
    m_function->setText(m_functionText.left(kMaxTextLength));
    m_line->setText(m_lineText.left(kMaxTextLength));
    m_error->setText(m_errorText.left(kMaxTextLength));
}
