/*
 * Shows a simulation parameter set in edit fields and takes it back on OK. The dialog holds no set
 * of its own: it reads and writes through the functions in ParameterStore, of which those for the
 * grab radius and for the body's constants may be empty. OnInitDialog fills the controls from the
 * store, and accept reads them into copies, has FindParameterProblem check these and writes them
 * only when everything has passed. Changes of integrator or drag refresh the line with the
 * stability estimate in between. Control ids tie the parts together: they find a field, name it in
 * messages and take the focus to it.
 */
#include "app/dialogs/ParameterDlg.h"

#include "app/dialogs/DialogControls.h"
#include "app/dialogs/DialogNumbers.h"
#include "app/dialogs/IntegratorChoice.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/dialogs/ParameterCheck.h"
#include "app/dialogs/StabilityText.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/frame/Frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The tear strain that stands for "does not tear"; OnInitDialog shows any value that is not finite
// as the "off" text.
constexpr float kNoTearing = std::numeric_limits<float>::infinity();

// A field's text as a whole number or decimal; none when it is no number.
std::optional<std::int32_t> ReadWholeInt(const QLineEdit& edit) {
    return ParseWholeInt(FieldText(edit));
}
std::optional<float> ReadDecimal(const QLineEdit& edit) {
    return ParseDecimal(FieldText(edit));
}

// The tear strain's field: empty or "∞" is no tearing.
std::optional<float> ReadTearStrain(const QLineEdit& edit) {
    const QString text = edit.text().trimmed();
    // The "off" text is the same string OnInitDialog writes into the field, so an untouched field
    // reads back as no tearing.
    if (text.isEmpty() || text == res::QtString(res::IDS_TEAR_STRAIN_OFF)) {
        return kNoTearing;
    }
    return ReadDecimal(edit);
}

// A material value: shortest round trip ("1e+06", "0.45"), read as a decimal.
std::string FormatDouble(double value) {
    // to_chars writes no terminating zero, hence the string is built from the range up to `end`.
    // The shortest form of a double takes at most 24 characters, so 64 are ample.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}
// Goes through the float parser, so the result has float precision. Values that are not finite
// count as no number here, and accept then reports the field as unreadable.
std::optional<double> ParseDouble(std::string_view text) {
    const std::optional<float> value = ParseDecimal(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return static_cast<double>(*value);
}

} // namespace

// Only builds and connects the controls; their values come from OnInitDialog, which runs when the
// dialog is shown or started with DoModal.
CParameterDlg::CParameterDlg(ParameterStore parameters, QWidget* parent)
    : QDialog(parent), m_parameters(std::move(parameters)) {
    setWindowTitle(tr("Parameterfenster"));
    // The font has to be set before the units are made, since they are taken from font() and every
    // position below is given in them.
    setFont(DialogFont(8));
    const CDialogUnits units(font());
    SetTemplateSize(*this, units, 217, 264);

    // In template order, which is also the tab order.
    CDialogControls add(*this, units);
    QPushButton* ok = add.AddButton(res::IDOK, tr("OK"), 160, 7, 50, 14);
    ok->setDefault(true);
    // QDialog::accept is virtual, so this connection ends in CParameterDlg::accept with its
    // checks.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(add.AddButton(res::IDCANCEL, tr("Cancel"), 160, 24, 50, 14), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(add.AddButton(res::IDC_DEFAULTS, tr("Standardwerte"), 160, 52, 50, 14),
            &QPushButton::clicked, this, &CParameterDlg::SetDefaults);

    add.AddLabel(tr("Knotenmasse"), 7, 7, 41, 9);
    m_nodeMass = add.AddEdit(res::IDC_PARAM_NODE_MASS, 62, 7, 52, 12);
    add.AddLabel(tr("Federkonstante"), 7, 20, 53, 9);
    m_springConstant = add.AddEdit(res::IDC_PARAM_SPRING_CONSTANT, 62, 19, 52, 12);
    add.AddLabel(tr("Dämpfung"), 7, 34, 41, 9);
    m_damping = add.AddEdit(res::IDC_PARAM_DAMPING, 62, 31, 52, 12);
    add.AddLabel(tr("Vorspannung"), 7, 47, 41, 9);
    m_preTension = add.AddEdit(res::IDC_PARAM_PRETENSION, 62, 43, 52, 12);
    m_diagonalSprings =
        add.AddCheckBox(res::IDC_PARAM_DIAGONAL, tr("Diagonalfedern"), 7, 62, 62, 10);
    add.AddLabel(tr("Zeitinkrement"), 7, 80, 41, 9);
    m_timeIncrement = add.AddEdit(res::IDC_PARAM_TIME_INCREMENT, 62, 77, 52, 12);
    add.AddLabel(tr("Knotengröße"), 7, 98, 41, 9);
    m_nodeSize = add.AddEdit(res::IDC_PARAM_NODE_SIZE, 62, 96, 52, 12);
    add.AddLabel(tr("min. Knotenkraft"), 139, 82, 50, 9);
    m_minNodeForce = add.AddEdit(res::IDC_PARAM_MIN_NODE_FORCE, 139, 96, 52, 12);
    add.AddLabel(tr("Größe"), 83, 116, 41, 9, true);
    add.AddLabel(QStringLiteral("x"), 7, 129, 14, 11, true);
    m_sizeX = add.AddEdit(res::IDC_PARAM_SIZE_X, 24, 128, 40, 12, true);
    add.AddLabel(QStringLiteral("y"), 66, 129, 14, 11, true);
    m_sizeY = add.AddEdit(res::IDC_PARAM_SIZE_Y, 84, 128, 40, 12, true);
    add.AddLabel(QStringLiteral("z"), 133, 129, 14, 11, true);
    m_sizeZ = add.AddEdit(res::IDC_PARAM_SIZE_Z, 150, 128, 40, 12, true);

    // Below the template: integrator, field forces, tear strain and the estimate.
    add.AddLabel(res::QtString(res::IDS_INTEGRATOR_LABEL), 7, 149, 41, 9);
    m_integrator = new QComboBox(this);
    SetControlId(m_integrator, res::IDC_PARAM_INTEGRATOR);
    m_integrator->setGeometry(units.Rect(62, 146, 90, 13));
    m_integrator->setToolTip(res::QtString(res::IDS_INTEGRATOR_TIP));
    FillIntegratorChoice(*m_integrator);
    add.AddLabel(res::QtString(res::IDS_GRAVITY_LABEL), 7, 164, 53, 9);
    m_gravity = add.AddEdit(res::IDC_PARAM_GRAVITY, 62, 162, 52, 12);
    add.AddLabel(res::QtString(res::IDS_GRAVITY_UNIT), 117, 164, 50, 9);
    add.AddLabel(res::QtString(res::IDS_DRAG_LABEL), 7, 178, 53, 9);
    m_drag = add.AddEdit(res::IDC_PARAM_DRAG, 62, 176, 52, 12);
    add.AddLabel(res::QtString(res::IDS_DRAG_UNIT), 117, 178, 50, 9);
    add.AddLabel(res::QtString(res::IDS_TEAR_STRAIN_LABEL), 7, 192, 53, 9);
    m_tearStrain = add.AddEdit(res::IDC_PARAM_TEAR_STRAIN, 62, 190, 52, 12);
    m_stableStep = add.AddLabel(QString(), 7, 206, 203, 9);
    SetControlId(m_stableStep, res::IDC_PARAM_STABLE_STEP);
    // Connected after the box is filled and the label exists: filling changes the current index,
    // and UpdateStableStep writes to m_stableStep.
    connect(m_integrator, &QComboBox::currentIndexChanged, this, &CParameterDlg::UpdateStableStep);

    // The material of lattices and imported bodies: SI units, lengths in metres.
    add.AddLabel(tr("Material"), 7, 221, 53, 9);
    m_material = new QComboBox(this);
    SetControlId(m_material, res::IDC_PARAM_MATERIAL);
    m_material->setGeometry(units.Rect(62, 218, 90, 13));
    // The order of the entries matters: index 0 is springs and index 1 finite elements, both in
    // OnInitDialog and in accept.
    m_material->addItem(tr("Federn"));
    m_material->addItem(tr("FEM (finite Elemente)"));
    m_material->setToolTip(tr("Federn: das Federnetz. FEM: korotierte lineare Elastizität auf "
                              "Tetraedern; Längen in Metern, E in Pa, ρ in kg/m³."));
    add.AddLabel(tr("E (Pa)"), 7, 236, 22, 9);
    m_young = add.AddEdit(res::IDC_PARAM_YOUNG, 30, 234, 50, 12);
    add.AddLabel(tr("ν"), 84, 236, 8, 9);
    m_poisson = add.AddEdit(res::IDC_PARAM_POISSON, 94, 234, 30, 12);
    add.AddLabel(tr("ρ (kg/m³)"), 128, 236, 34, 9);
    m_density = add.AddEdit(res::IDC_PARAM_DENSITY, 164, 234, 46, 12);
    // The elastic fields are open for input only while finite elements are chosen. This runs on a
    // change of the index only, so OnInitDialog sets the initial state itself.
    const auto enableMaterial = [this](int index) {
        for (QLineEdit* field : {m_young, m_poisson, m_density}) {
            field->setEnabled(index == 1);
        }
    };
    connect(m_material, &QComboBox::currentIndexChanged, this, enableMaterial);

    // The hand: a pull takes the nodes within this distance of the grabbed one too.
    add.AddLabel(tr("Griffweite"), 7, 252, 53, 9);
    m_grabRadius = add.AddEdit(res::IDC_PARAM_GRAB_RADIUS, 62, 250, 52, 12);
    m_grabRadius->setToolTip(
        tr("Ziehen mit Strg nimmt alle Knoten des Körpers in dieser Entfernung vom gegriffenen "
           "Knoten mit, nach ihrem Abstand gewichtet; 0: nur den Knoten."));
    add.AddLabel(tr("Modelleinheiten"), 117, 252, 93, 9);
    connect(m_drag, &QLineEdit::textChanged, this, &CParameterDlg::UpdateStableStep);
}

// An empty estimator is allowed and leaves the line blank. The text is brought up to date at once,
// so this may be called before or after the dialog is filled.
void CParameterDlg::SetStabilityEstimator(StabilityEstimator estimator) {
    m_estimator = std::move(estimator);
    UpdateStableStep();
}

void CParameterDlg::UpdateStableStep() {
    if (!m_estimator) {
        m_stableStep->clear();
        return;
    }
    // Takes the drag as typed, and while the text is no number, such as a half-finished entry, the
    // stored one. The estimator gets just the integrator and the drag from the dialog; edits in
    // other fields do not change the estimate.
    const float drag = ReadDecimal(*m_drag).value_or(m_parameters.read().drag);
    m_stableStep->setText(StableStepText(m_estimator(SelectedIntegrator(*m_integrator), drag)));
}

// Writes the defaults to the store at once, without waiting for OK. A store without a grab radius
// is left alone there.
void CParameterDlg::SetDefaults() {
    m_parameters.write(SimulationParameters{});
    m_parameters.writeNodeSize(kDefaultNodeSize);
    if (m_parameters.writeGrabRadius) {
        m_parameters.writeGrabRadius(0.0f);
    }
    // A visible dialog has to be refilled to show the new values; a hidden one reads them from the
    // store when it is next shown.
    if (isVisible()) {
        OnInitDialog();
    }
}

int CParameterDlg::DoModal() {
    // Filled before RunModal, because an installed runner may answer the dialog without ever
    // showing it. With exec() the show event fills it once more from the same store.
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
    const SimulationParameters p = m_parameters.read();
    SetFieldText(*m_sizeX, FormatInt(p.sizeX));
    SetFieldText(*m_sizeY, FormatInt(p.sizeY));
    SetFieldText(*m_sizeZ, FormatInt(p.sizeZ));
    SetFieldText(*m_nodeMass, FormatFloat(p.nodeMass));
    SetFieldText(*m_springConstant, FormatFloat(p.springConstant));
    SetFieldText(*m_damping, FormatFloat(p.damping));
    SetFieldText(*m_preTension, FormatFloat(p.preTension));
    SetFieldText(*m_timeIncrement, FormatFloat(p.timeIncrement));
    SetFieldText(*m_nodeSize, FormatFloat(m_parameters.readNodeSize()));
    SetFieldText(*m_minNodeForce, FormatFloat(p.minNodeForce));
    m_diagonalSprings->setChecked(p.diagonalSprings);
    SelectIntegrator(*m_integrator, p.integrator);
    SetFieldText(*m_gravity, FormatFloat(p.gravity));
    SetFieldText(*m_drag, FormatFloat(p.drag));
    SetFieldText(*m_tearStrain, std::isfinite(p.tearStrain)
                                    ? FormatFloat(p.tearStrain)
                                    : res::QtString(res::IDS_TEAR_STRAIN_OFF).toStdString());
    // The index changes, and the signal fires, only if the material differs from the one shown. On
    // a new dialog with springs, index 0 stays 0 and the slot does not run, so the three fields
    // are enabled or disabled by hand below.
    m_material->setCurrentIndex(p.material == fem::MaterialKind::Elastic ? 1 : 0);
    SetFieldText(*m_young, FormatDouble(p.elastic.young));
    SetFieldText(*m_poisson, FormatDouble(p.elastic.poisson));
    SetFieldText(*m_density, FormatDouble(p.elastic.density));
    for (QLineEdit* field : {m_young, m_poisson, m_density}) {
        field->setEnabled(p.material == fem::MaterialKind::Elastic);
    }
    // Without a reader the radius shows as 0, and without a writer the field is disabled, as an
    // entry could not be stored.
    SetFieldText(*m_grabRadius,
                 FormatFloat(m_parameters.readGrabRadius ? m_parameters.readGrabRadius() : 0.0f));
    m_grabRadius->setEnabled(static_cast<bool>(m_parameters.writeGrabRadius));
    m_bodyKeepsConstants = m_parameters.bodyKeepsConstants && m_parameters.bodyKeepsConstants();
    // Forgets the edits of an earlier OK, so that they are not taken for edits of this run.
    m_bodyEdits = {};
    // Has to come after the numbers were filled in above: for a body with constants of its own the
    // marker text replaces them. Otherwise only the tooltip of an earlier body is removed.
    for (QLineEdit* field : {m_nodeMass, m_springConstant, m_damping, m_preTension}) {
        if (m_bodyKeepsConstants) {
            field->setText(FromBodyText());
            field->setToolTip(tr("Der Körper bringt seine eigenen Werte mit; OK ändert nur "
                                 "die Werte, die hier geändert werden."));
        } else {
            field->setToolTip(QString());
        }
    }
    UpdateStableStep();
}

// The marker for a constant left to the body. accept compares the field with this very text, so
// showing and reading must both use this function.
QString CParameterDlg::FromBodyText() {
    return tr("vom Körper");
}

// Works on copies until all checks have passed: each early return leaves the store, m_bodyEdits
// and the open dialog as they were, and the user can correct the field.
void CParameterDlg::accept() {
    // Starts from the stored set, so whatever is not read below keeps its value: members without a
    // control, constants left to the body, and the elastic values while springs are chosen.
    SimulationParameters edited = m_parameters.read();
    float nodeSize = m_parameters.readNodeSize();
    float grabRadius = m_parameters.readGrabRadius ? m_parameters.readGrabRadius() : 0.0f;
    // In the template's order of reading, then the fields below it.
    struct IntField {
        int id;
        std::int32_t* value;
    };
    struct FloatField {
        int id;
        float* value;
        std::optional<float> (*read)(const QLineEdit&);
        std::optional<float>* bodyEdit = nullptr; // a constant the body may keep as its own
    };
    // An entry stays empty unless the user replaced the marker in that field.
    BodyConstantEdits bodyEdits;
    const IntField ints[] = {{res::IDC_PARAM_SIZE_X, &edited.sizeX},
                             {res::IDC_PARAM_SIZE_Y, &edited.sizeY},
                             {res::IDC_PARAM_SIZE_Z, &edited.sizeZ}};
    const FloatField floats[] = {
        {res::IDC_PARAM_NODE_MASS, &edited.nodeMass, ReadDecimal, &bodyEdits.nodeMass},
        {res::IDC_PARAM_SPRING_CONSTANT, &edited.springConstant, ReadDecimal,
         &bodyEdits.springConstant},
        {res::IDC_PARAM_DAMPING, &edited.damping, ReadDecimal, &bodyEdits.damping},
        {res::IDC_PARAM_PRETENSION, &edited.preTension, ReadDecimal, &bodyEdits.preTension},
        {res::IDC_PARAM_TIME_INCREMENT, &edited.timeIncrement, ReadDecimal},
        {res::IDC_PARAM_MIN_NODE_FORCE, &edited.minNodeForce, ReadDecimal},
        {res::IDC_PARAM_NODE_SIZE, &nodeSize, ReadDecimal},
        {res::IDC_PARAM_GRAVITY, &edited.gravity, ReadDecimal},
        {res::IDC_PARAM_DRAG, &edited.drag, ReadDecimal},
        {res::IDC_PARAM_TEAR_STRAIN, &edited.tearStrain, ReadTearStrain},
        {res::IDC_PARAM_GRAB_RADIUS, &grabRadius, ReadDecimal},
    };
    // The message comes first and blocks until it is answered; then the field gets the focus with
    // its text selected, so that typing replaces it.
    const auto refuse = [this](int controlId, const QString& message) {
        ShowMessage(this, message);
        if (auto* field = FindControlAs<QLineEdit>(this, controlId)) {
            field->setFocus();
            field->selectAll();
        }
    };
    // The result is dereferenced without a test, so every id in the tables here must belong to an
    // edit field made in the constructor.
    const auto edit = [this](int id) { return FindControlAs<QLineEdit>(this, id); };
    const auto notANumber = [&](int id) {
        refuse(id, res::QtString(res::IDS_FIELD_NOT_A_NUMBER)
                       .arg(QString::fromStdString(ParameterFieldLabel(id)),
                            QString::fromStdString(FieldText(*edit(id))).trimmed()));
    };
    for (const IntField& field : ints) {
        const std::optional<std::int32_t> value = ReadWholeInt(*edit(field.id));
        if (!value) {
            notANumber(field.id);
            return;
        }
        *field.value = *value;
    }
    for (const FloatField& field : floats) {
        // Applies to the four constants with a `bodyEdit`, and only if the body had its own values
        // when the dialog was filled.
        const bool bodyConstant = m_bodyKeepsConstants && field.bodyEdit != nullptr;
        if (bodyConstant && edit(field.id)->text().trimmed() == FromBodyText()) {
            continue; // the body keeps its own value, and the set its value too
        }
        const std::optional<float> value = field.read(*edit(field.id));
        if (!value) {
            notANumber(field.id);
            return;
        }
        *field.value = *value;
        // Typing 500 over the marker of the spring constant puts 500 into both the set and
        // bodyEdits. With the marker left in place the set keeps its stored number and the entry
        // in bodyEdits stays empty.
        if (bodyConstant) {
            *field.bodyEdit = *value;
        }
    }
    edited.diagonalSprings = m_diagonalSprings->isChecked();
    edited.integrator = SelectedIntegrator(*m_integrator);
    edited.material =
        m_material->currentIndex() == 1 ? fem::MaterialKind::Elastic : fem::MaterialKind::Springs;
    // With springs chosen the disabled fields are not parsed, so text in them cannot hold up OK.
    if (edited.material == fem::MaterialKind::Elastic) {
        const std::pair<int, double*> elastic[] = {
            {res::IDC_PARAM_YOUNG, &edited.elastic.young},
            {res::IDC_PARAM_POISSON, &edited.elastic.poisson},
            {res::IDC_PARAM_DENSITY, &edited.elastic.density}};
        for (const auto& [id, value] : elastic) {
            const std::optional<double> read = ParseDouble(FieldText(*edit(id)));
            if (!read) {
                notANumber(id);
                return;
            }
            *value = *read;
        }
    }

    // Runs once all fields are read, since the node count needs the three sizes together and the
    // elastic constants depend on the material.
    if (const auto problem = FindParameterProblem(edited, nodeSize, grabRadius)) {
        refuse(problem->controlId, QString::fromStdString(problem->message));
        return;
    }
    // Allowed, but worth knowing: the springs then push or feed the motion.
    for (const auto& [id, value] :
         {std::pair{res::IDC_PARAM_SPRING_CONSTANT, edited.springConstant},
          std::pair{res::IDC_PARAM_DAMPING, edited.damping}}) {
        // A notice only: there is no return, so the negative value is stored all the same. Both
        // fields can bring up a message of their own.
        if (value < 0.0f) {
            ShowMessage(this, res::QtString(res::IDS_FIELD_NEGATIVE)
                                  .arg(QString::fromStdString(ParameterFieldLabel(id)),
                                       QString::fromStdString(FormatFloat(value))));
        }
    }
    // From here on nothing is refused any more. The set, the node size and the grab radius are
    // separate writes, the last one only if the store offers it.
    m_parameters.write(edited);
    m_parameters.writeNodeSize(nodeSize);
    if (m_parameters.writeGrabRadius) {
        m_parameters.writeGrabRadius(grabRadius);
    }
    // Set before QDialog::accept, which closes the dialog and emits accepted(), so that whoever
    // reacts to that finds the edits in place.
    m_bodyEdits = bodyEdits;
    QDialog::accept();
}
