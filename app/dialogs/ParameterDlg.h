#pragma once

#include "network/SimulationParameters.h"
#include "session/MeshMutex.h"

#include <QDialog>
#include <mutex>

class QCheckBox;
class QLineEdit;
class QShowEvent;

// The parameter dialog "Parameterfenster" (template 130). It edits the view's
// parameter set in place: there is no copy that Cancel would discard, and
// "Standardwerte" writes the defaults at once. It lives as long as the view.
//
// Writes to the set take `parameterLock`, the lock under which the worker
// reads its step values; reads need none, since only this thread writes.
class CParameterDlg : public QDialog {
    Q_OBJECT
public:
    CParameterDlg(SimulationParameters& parameters, CMeshMutex& parameterLock,
                  QWidget* parent = nullptr);

    // Writes the defaults into the set and, while the dialog is open, shows them.
    void SetDefaults();

    // OK: reads every field; a text that is no number keeps its value. A set
    // the simulation cannot use is refused with a message, and the dialog
    // stays open with nothing written.
    void accept() override;

    // Fills the controls, then runs the dialog modally; its result code.
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Writes every value of the set into its control.
    void OnInitDialog();

    SimulationParameters& m_parameters;
    CMeshMutex& m_parameterLock;

    QCheckBox* m_diagonalSprings;
    QLineEdit* m_nodeMass;
    QLineEdit* m_springConstant;
    QLineEdit* m_damping;
    QLineEdit* m_preTension;
    QLineEdit* m_timeIncrement;
    QLineEdit* m_nodeSize;
    QLineEdit* m_minNodeForce;
    QLineEdit* m_sizeX;
    QLineEdit* m_sizeY;
    QLineEdit* m_sizeZ;
};
