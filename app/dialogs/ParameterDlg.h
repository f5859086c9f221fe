#pragma once

#include "network/SimulationParameters.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;

// The parameter set the dialog edits: read as it is now, and written whole
// (the view's: a command of its session).
struct ParameterStore {
    std::function<SimulationParameters()> read;
    std::function<void(const SimulationParameters&)> write;
    // The drawing's node size ("Knotengröße"), which is no value of the world.
    std::function<float()> readNodeSize;
    std::function<void(float)> writeNodeSize;
    // Whether the body's masses and spring constants are its own (an
    // imported body, a scene's world); none: they are the set's.
    std::function<bool()> bodyKeepsConstants = {};
    // The hand's grab radius ("Griffweite", model units), no value of the
    // world either; none: the field shows 0 and is disabled.
    std::function<float()> readGrabRadius = {};
    std::function<void(float)> writeGrabRadius = {};
};

// The body constants typed in the dialog for a body that keeps its own; a
// field left at "vom Körper" is none.
struct BodyConstantEdits {
    std::optional<float> nodeMass;
    std::optional<float> springConstant;
    std::optional<float> damping;
    std::optional<float> preTension;
    bool Any() const { return nodeMass || springConstant || damping || preTension; }
};

// The parameter dialog "Parameterfenster" (template 130). It edits the view's
// parameter set: there is no copy that Cancel would discard, and
// "Standardwerte" writes the defaults at once. It lives as long as the view.
//
// Below the template's controls: the integrator, gravity, air drag, the
// tear strain (empty or "∞": springs never tear) and the stability estimate
// of the current body for the chosen integrator and drag, the material, and
// the hand's grab radius ("Griffweite").
class CParameterDlg : public QDialog {
    Q_OBJECT
public:
    // The largest stable time increment of the current body for an
    // integrator and a drag, s (infinity: any).
    using StabilityEstimator = std::function<double(Integrator integrator, float drag)>;

    explicit CParameterDlg(ParameterStore parameters, QWidget* parent = nullptr);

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

    // For a body that keeps its own constants, the four constant fields show
    // "vom Körper"; what the last OK read from those the user changed.
    const BodyConstantEdits& EditedBodyConstants() const { return m_bodyEdits; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Writes every value of the set into its control.
    void OnInitDialog();
    // Shows the estimate for the chosen integrator and the drag typed.
    void UpdateStableStep();
    // What a constant field of a body that keeps its own shows.
    static QString FromBodyText();

    ParameterStore m_parameters;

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
    QComboBox* m_material;
    QLineEdit* m_young;
    QLineEdit* m_poisson;
    QLineEdit* m_density;
    QLineEdit* m_grabRadius;
    StabilityEstimator m_estimator;
    bool m_bodyKeepsConstants = false; // as the last initialisation found it
    BodyConstantEdits m_bodyEdits;
};
