/*
 * Edits a force, a node position, a time step count and a fix flag held in public members.
 * OnInitDialog copies the members into the controls, and accept copies the controls back, so
 * Cancel leaves the members as they were. Because the members outlive an opening, the next one
 * starts from the values last accepted, apart from the fix box.
 */
#include "app/dialogs/ForceVectorDlg.h"

#include "app/dialogs/DialogControls.h"
#include "app/dialogs/DialogNumbers.h"
#include "app/dialogs/ModalDialogs.h"
#include "res/CommandIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

CForceVectorDlg::CForceVectorDlg(QWidget* parent) : QDialog(parent) {
    // OnInitDialog and accept index components 0 to 2, so the vector needs its size before either
    // runs.
    m_forceVector.SetSize(3);
    m_forceVector.Fill(0.0f);

    setWindowTitle(tr("Kraftvektor eingeben"));
    setFont(DialogFont(8));
    const CDialogUnits units(font());
    SetTemplateSize(*this, units, 165, 111);

    // In template order, which is also the tab order.
    CDialogControls add(*this, units);
    QPushButton* ok = add.AddButton(res::IDOK, tr("OK"), 108, 7, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(add.AddButton(res::IDCANCEL, tr("Cancel"), 108, 24, 50, 14), &QPushButton::clicked,
            this, &QDialog::reject);

    add.AddLabel(tr("Force vector"), 7, 7, 33, 8, true);
    m_forceEdits[0] = add.AddEdit(res::IDC_FORCE_X, 7, 20, 33, 12, false, true);
    m_forceEdits[1] = add.AddEdit(res::IDC_FORCE_Y, 7, 33, 33, 12, false, true);
    m_forceEdits[2] = add.AddEdit(res::IDC_FORCE_Z, 7, 45, 33, 12, false, true);
    add.AddLabel(tr("Node"), 57, 7, 33, 8, true);
    // Node coordinates and time steps take typed digits only, so no minus sign can be entered. The
    // force fields above have no such filter, as they need signs, decimal points and exponents. An
    // emptied field still passes the filter, and accept then keeps the old number.
    m_nodeXEdit = add.AddEdit(res::IDC_FORCE_NODE_X, 57, 20, 33, 12, true, true);
    m_nodeYEdit = add.AddEdit(res::IDC_FORCE_NODE_Y, 57, 33, 33, 12, true, true);
    m_nodeZEdit = add.AddEdit(res::IDC_FORCE_NODE_Z, 57, 45, 33, 12, true, true);
    add.AddLabel(tr("Vector"), 7, 74, 21, 8);
    m_timeStepsEdit = add.AddEdit(res::IDC_FORCE_TIME_STEPS, 32, 72, 33, 12, true, true);
    add.AddLabel(tr("Zeitschritte anlegen und dann freisetzen."), 73, 72, 74, 17);
    m_fixNodeBox = add.AddCheckBox(res::IDC_FORCE_FIX_NODE, tr("Knoten festsetzen"), 7, 92, 63, 12);
}

int CForceVectorDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void CForceVectorDlg::showEvent(QShowEvent* event) {
    // Shown by any other way than DoModal, it fills its controls as well; a
    // window-system re-show does not.
    if (!event->spontaneous()) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CForceVectorDlg::OnInitDialog() {
    SetFieldText(*m_nodeXEdit, FormatInt(m_nodeX));
    SetFieldText(*m_nodeYEdit, FormatInt(m_nodeY));
    SetFieldText(*m_nodeZEdit, FormatInt(m_nodeZ));
    for (int axis = 0; axis < 3; ++axis) {
        SetFieldText(*m_forceEdits[axis], FormatFloat(m_forceVector[axis]));
    }
    SetFieldText(*m_timeStepsEdit, FormatInt(m_timeSteps));
    // Each opening fixes the node unless the user clears the box.
    m_fixNodeBox->setChecked(true);
}

void CForceVectorDlg::accept() {
    // Components are gathered in a local copy, so a refusal on z cannot leave a new x and y behind
    // in m_forceVector. Starting from the current values keeps a component whose text does not
    // parse: with 2 stored, "abc" leaves 2, while "1e39" exceeds the float range, parses as
    // infinity and is refused.
    float force[3] = {m_forceVector[0], m_forceVector[1], m_forceVector[2]};
    for (int axis = 0; axis < 3; ++axis) {
        if (const auto parsed = ParseLeadingFloat(FieldText(*m_forceEdits[axis]))) {
            if (!std::isfinite(*parsed)) {
                static const char* const kAxes[] = {"x", "y", "z"};
                ShowMessage(this, tr("Die Kraftkomponente %1 liegt außerhalb des Zahlenbereichs.")
                                      .arg(QLatin1String(kAxes[axis])));
                // Focus and selection go to the refused field, so the next typing replaces its
                // text.
                m_forceEdits[axis]->setFocus();
                m_forceEdits[axis]->selectAll();
                return;
            }
            force[axis] = *parsed;
        }
    }
    ReadIntField(*m_nodeXEdit, m_nodeX);
    ReadIntField(*m_nodeYEdit, m_nodeY);
    ReadIntField(*m_nodeZEdit, m_nodeZ);
    m_forceVector.Set(force[0], force[1], force[2]);
    ReadIntField(*m_timeStepsEdit, m_timeSteps);
    // Written on OK only; opening the dialog ticks the box without consulting this member.
    m_fixNode = m_fixNodeBox->isChecked();
    QDialog::accept();
}
