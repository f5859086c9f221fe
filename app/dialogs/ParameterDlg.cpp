#include "app/dialogs/ParameterDlg.h"

#include "app/dialogs/DialogControls.h"
#include "app/dialogs/DialogNumbers.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/dialogs/ParameterCheck.h"
#include "res/CommandIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

CParameterDlg::CParameterDlg(SimulationParameters& parameters, CMeshMutex& parameterLock,
                             QWidget* parent)
    : QDialog(parent), m_parameters(parameters), m_parameterLock(parameterLock) {
    setWindowTitle(QStringLiteral("Parameterfenster"));
    setFont(DialogFont(8));
    const CDialogUnits units(font());
    SetTemplateSize(*this, units, 217, 147);

    // In template order, which is also the tab order.
    CDialogControls add(*this, units);
    QPushButton* ok = add.AddButton(res::IDOK, QStringLiteral("OK"), 160, 7, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(add.AddButton(res::IDCANCEL, QStringLiteral("Cancel"), 160, 24, 50, 14),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(add.AddButton(res::IDC_DEFAULTS, QStringLiteral("Standardwerte"), 160, 52, 50, 14),
            &QPushButton::clicked, this, &CParameterDlg::SetDefaults);

    add.AddLabel(QStringLiteral("Knotenmasse"), 7, 7, 41, 9);
    m_nodeMass = add.AddEdit(res::IDC_PARAM_NODE_MASS, 62, 7, 52, 12);
    add.AddLabel(QStringLiteral("Federkonstante"), 7, 20, 53, 9);
    m_springConstant = add.AddEdit(res::IDC_PARAM_SPRING_CONSTANT, 62, 19, 52, 12);
    add.AddLabel(QStringLiteral("Dämpfung"), 7, 34, 41, 9);
    m_damping = add.AddEdit(res::IDC_PARAM_DAMPING, 62, 31, 52, 12);
    add.AddLabel(QStringLiteral("Vorspannung"), 7, 47, 41, 9);
    m_preTension = add.AddEdit(res::IDC_PARAM_PRETENSION, 62, 43, 52, 12);
    m_diagonalSprings =
        add.AddCheckBox(res::IDC_PARAM_DIAGONAL, QStringLiteral("Diagonalfedern"), 7, 62, 62, 10);
    add.AddLabel(QStringLiteral("Zeitinkrement"), 7, 80, 41, 9);
    m_timeIncrement = add.AddEdit(res::IDC_PARAM_TIME_INCREMENT, 62, 77, 52, 12);
    add.AddLabel(QStringLiteral("Knotengröße"), 7, 98, 41, 9);
    m_nodeSize = add.AddEdit(res::IDC_PARAM_NODE_SIZE, 62, 96, 52, 12);
    add.AddLabel(QStringLiteral("min. Knotenkraft"), 139, 82, 50, 9);
    m_minNodeForce = add.AddEdit(res::IDC_PARAM_MIN_NODE_FORCE, 139, 96, 52, 12);
    add.AddLabel(QStringLiteral("Größe"), 83, 116, 41, 9, true);
    add.AddLabel(QStringLiteral("x"), 7, 129, 14, 11, true);
    m_sizeX = add.AddEdit(res::IDC_PARAM_SIZE_X, 24, 128, 40, 12, true);
    add.AddLabel(QStringLiteral("y"), 66, 129, 14, 11, true);
    m_sizeY = add.AddEdit(res::IDC_PARAM_SIZE_Y, 84, 128, 40, 12, true);
    add.AddLabel(QStringLiteral("z"), 133, 129, 14, 11, true);
    m_sizeZ = add.AddEdit(res::IDC_PARAM_SIZE_Z, 150, 128, 40, 12, true);
}

void CParameterDlg::SetDefaults() {
    {
        const std::lock_guard lock(m_parameterLock);
        m_parameters.SetDefaults();
    }
    if (isVisible()) {
        OnInitDialog();
    }
}

int CParameterDlg::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void CParameterDlg::showEvent(QShowEvent* event) {
    // Shown by any other way than DoModal, it fills its controls as well; a
    // window-system re-show does not.
    if (!event->spontaneous()) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CParameterDlg::OnInitDialog() {
    const SimulationParameters& p = m_parameters;
    SetFieldText(*m_sizeX, FormatInt(p.sizeX));
    SetFieldText(*m_sizeY, FormatInt(p.sizeY));
    SetFieldText(*m_sizeZ, FormatInt(p.sizeZ));
    SetFieldText(*m_nodeMass, FormatFloat(p.nodeMass));
    SetFieldText(*m_springConstant, FormatFloat(p.springConstant));
    SetFieldText(*m_damping, FormatFloat(p.damping));
    SetFieldText(*m_preTension, FormatFloat(p.preTension));
    SetFieldText(*m_timeIncrement, FormatFloat(p.timeIncrement));
    SetFieldText(*m_nodeSize, FormatFloat(p.nodeSize));
    SetFieldText(*m_minNodeForce, FormatFloat(p.minNodeForce));
    m_diagonalSprings->setChecked(p.diagonalSprings);
}

void CParameterDlg::accept() {
    SimulationParameters edited = m_parameters;
    ReadIntField(*m_sizeX, edited.sizeX);
    ReadIntField(*m_sizeY, edited.sizeY);
    ReadIntField(*m_sizeZ, edited.sizeZ);
    ReadFloatField(*m_nodeMass, edited.nodeMass);
    ReadFloatField(*m_springConstant, edited.springConstant);
    ReadFloatField(*m_damping, edited.damping);
    ReadFloatField(*m_preTension, edited.preTension);
    ReadFloatField(*m_timeIncrement, edited.timeIncrement);
    ReadFloatField(*m_minNodeForce, edited.minNodeForce);
    ReadFloatField(*m_nodeSize, edited.nodeSize);
    edited.diagonalSprings = m_diagonalSprings->isChecked();

    if (const auto problem = FindParameterProblem(edited)) {
        ShowMessage(this, QString::fromStdString(problem->message));
        if (auto* field = FindControlAs<QLineEdit>(this, problem->controlId)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    {
        const std::lock_guard lock(m_parameterLock);
        m_parameters = edited;
    }
    QDialog::accept();
}
