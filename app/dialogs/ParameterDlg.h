#pragma once

#include "network/SimulationParameters.h"
#include "session/MeshMutex.h"

#include <QDialog>
#include <functional>
#include <mutex>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;

// The parameter dialog "Parameterfenster" (template 130). It edits the view's
// parameter set in place: there is no copy that Cancel would discard, and
// "Standardwerte" writes the defaults at once. It lives as long as the view.
//
// Writes to the set take `parameterLock`, the lock under which the worker
// reads its step values; reads need none, since only this thread writes.
//
// Below the template's controls: the integrator, gravity, air drag, the
// tear strain (empty or "∞": springs never tear) and the stability estimate
// of the current body for the chosen integrator and drag.
class CParameterDlg : public QDialog {
    Q_OBJECT
public:
    // The largest stable time increment of the current body for an
    // integrator and a drag, s (infinity: any).
    using StabilityEstimator = std::function<double(Integrator integrator, float drag)>;

    CParameterDlg(SimulationParameters& parameters, CMeshMutex& parameterLock,
                  QWidget* parent = nullptr);

    // Writes the defaults into the set and, while the dialog is open, shows them.
    void SetDefaults();
    // Without one the estimate is not shown.
    void SetStabilityEstimator(StabilityEstimator estimator);

    // OK: reads every field, with a decimal point or comma. A field that is
    // no number, or a set the simulation cannot use, is refused with a
    // message naming it, and the dialog stays open with nothing written. A
    // negative spring constant or damping is taken after a warning.
    void accept() override;

    // Fills the controls, then runs the dialog modally; its result code.
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Writes every value of the set into its control.
    void OnInitDialog();
    // Shows the estimate for the chosen integrator and the drag typed.
    void UpdateStableStep();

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
    QComboBox* m_integrator;
    QLineEdit* m_gravity;
    QLineEdit* m_drag;
    QLineEdit* m_tearStrain;
    QLabel* m_stableStep;
    StabilityEstimator m_estimator;
};
