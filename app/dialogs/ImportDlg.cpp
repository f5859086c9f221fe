/*
 * Lets the user choose mesh size, spring values and material for reading in a body, and keeps the
 * general settings between runs. The constructor fills the boxes from the given ImportSettings,
 * while SetMaterial loads the material separately; Settings and Material read the boxes back. The
 * dialog does not touch QSettings itself: ReadImportSettings and WriteImportSettings do, sharing
 * one table of keys and ranges with the boxes. Which boxes are enabled depends on the chosen
 * material and, for the mesh size, on the file.
 */
#include "app/dialogs/ImportDlg.h"

#include "app/dialogs/ModalDialogs.h"
#include "meshfile/import/Import.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QLocale>
#include <QSettings>
#include <cmath>

namespace {

// Ties a settings key to its ImportSettings member and permitted range, so the box limits and the
// check on stored values cannot drift apart. The constructor picks entries of kFields by index, so
// reordering the table would attach boxes to the wrong members.
struct Field {
    const char* key;
    float ImportSettings::*value;
    double least;
    double most;
};

// The ranges the dialog offers; a remembered value outside them is not used.
constexpr Field kFields[] = {
    {"Import/MeshSize", &ImportSettings::meshSize, 0.01, 0.5},
    {"Import/Density", &ImportSettings::density, 0.0, 1.0e6},
    {"Import/Stiffness", &ImportSettings::stiffness, 0.001, 1.0e6},
    {"Import/DampingTime", &ImportSettings::dampingTime, 0.0, 100.0},
};

// Takes a decimal point and a decimal comma alike, whatever the locale.
class CDecimalSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // The text is rewritten in place before the base class judges it, as that accepts only the
    // locale's own mark. Under a German locale a typed "0.05" turns into "0,05" in the field.
    QValidator::State validate(QString& text, int& pos) const override {
        text = WithLocaleMark(text);
        return QDoubleSpinBox::validate(text, pos);
    }
    // Conversion gets its own copy of the text, so the mark is replaced here too rather than
    // relying on validate having run.
    double valueFromText(const QString& text) const override {
        return QDoubleSpinBox::valueFromText(WithLocaleMark(text));
    }

private:
    // Points and commas both end up as the decimal mark, so neither can group thousands: with a
    // decimal comma, "1.000" becomes "1,000" and reads as one.
    QString WithLocaleMark(QString text) const {
        const QString mark = locale().decimalPoint();
        for (const QChar other : {QChar(u'.'), QChar(u',')}) {
            if (QString(other) != mark) {
                text.replace(other, mark);
            }
        }
        return text;
    }
};

QDoubleSpinBox* NewBox(const Field& field, const ImportSettings& settings, int decimals,
                       QWidget* parent) {
    auto* box = new CDecimalSpinBox(parent);
    box->setGroupSeparatorShown(false);
    // Decimals come before the range because QDoubleSpinBox rounds its limits to the decimals in
    // force: at the default of two, a lower limit of 0.001 would become 0. setValue then clamps
    // and rounds in turn, so Settings may return a slightly different number from the one passed
    // in.
    box->setDecimals(decimals);
    box->setRange(field.least, field.most);
    box->setValue(settings.*field.value);
    return box;
}

} // namespace

CImportDlg::CImportDlg(const ImportSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(tr("Körper einlesen"));
    auto* form = new QFormLayout(this);
    m_meshSize = NewBox(kFields[0], settings, 3, this);
    m_meshSize->setSingleStep(0.01);
    m_meshSize->setToolTip(
        tr("Kantenlänge der Tetraeder beim Füllen einer Oberfläche, bezogen auf die größte "
           "Ausdehnung des Körpers"));
    m_density = NewBox(kFields[1], settings, 2, this);
    // Qt shows this text in place of the number when the box is at its minimum, here 0, so density
    // 0 stands for automatic.
    m_density->setSpecialValueText(tr("automatisch"));
    m_stiffness = NewBox(kFields[2], settings, 3, this);
    m_dampingTime = NewBox(kFields[3], settings, 3, this);
    m_dampingTime->setSingleStep(0.1);
    form->addRow(tr("Netzweite:"), m_meshSize);
    m_material = new QComboBox(this);
    m_material->addItem(tr("Federn"));
    m_material->addItem(tr("FEM (finite Elemente)"));
    m_material->setToolTip(tr("Federn: das Federnetz der Kanten. FEM: korotierte lineare "
                              "Elastizität auf den Tetraedern, in Metern und SI-Einheiten."));
    form->addRow(tr("Material:"), m_material);
    form->addRow(tr("Dichte:"), m_density);
    form->addRow(tr("Steifigkeit:"), m_stiffness);
    form->addRow(tr("Dämpfung (s):"), m_dampingTime);
    // The elastic material: E and rho in SI units, nu below 0.5.
    const auto elasticBox = [this](double least, double most, int decimals) {
        // These boxes have no entry in kFields, so their ranges are given here and
        // WriteImportSettings does not store their values.
        auto* box = new CDecimalSpinBox(this);
        box->setGroupSeparatorShown(false);
        box->setDecimals(decimals);
        box->setRange(least, most);
        return box;
    };
    m_young = elasticBox(1.0, 1.0e12, 0);
    m_young->setToolTip(tr("Elastizitätsmodul der finiten Elemente in Pascal"));
    m_poisson = elasticBox(-0.99, 0.499, 3);
    m_poisson->setSingleStep(0.01);
    m_poisson->setToolTip(tr("Querkontraktionszahl, unter 0,5"));
    m_elasticDensity = elasticBox(1.0, 1.0e5, 1);
    m_elasticDensity->setToolTip(tr("Dichte der finiten Elemente in kg/m³; die Knotenmassen "
                                    "sind je ein Viertel der Masse jedes Tetraeders"));
    form->addRow(tr("E (Pa):"), m_young);
    form->addRow(tr("ν:"), m_poisson);
    form->addRow(tr("ρ (kg/m³):"), m_elasticDensity);
    // All the boxes must exist by now, since SetMaterial fills the elastic ones and switches both
    // groups on or off.
    SetMaterial(ImportMaterial{});
    connect(m_material, &QComboBox::currentIndexChanged, this, [this] { ShowMaterialFields(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int CImportDlg::DoModal() {
    return RunModal(*this);
}

ImportSettings CImportDlg::Settings() const {
    // Starting from the settings passed in carries along any member that has no box here.
    ImportSettings values = m_settings;
    values.meshSize = static_cast<float>(m_meshSize->value());
    values.density = static_cast<float>(m_density->value());
    values.stiffness = static_cast<float>(m_stiffness->value());
    values.dampingTime = static_cast<float>(m_dampingTime->value());
    return values;
}

void CImportDlg::SetMaterial(const ImportMaterial& material) {
    // The whole elastic struct is kept so that Material can hand back whatever the three boxes do
    // not show.
    m_elastic = material.elastic;
    m_material->setCurrentIndex(material.kind == fem::MaterialKind::Elastic ? 1 : 0);
    m_young->setValue(material.elastic.young);
    m_poisson->setValue(material.elastic.poisson);
    m_elasticDensity->setValue(material.elastic.density);
    // Called directly because the combo box sends no signal when the index stays the same, as when
    // springs are set while already selected.
    ShowMaterialFields();
}

ImportMaterial CImportDlg::Material() const {
    ImportMaterial material;
    // Index 1 is the finite element entry because the constructor adds it second; SetMaterial and
    // ShowMaterialFields rely on the same order.
    material.kind =
        m_material->currentIndex() == 1 ? fem::MaterialKind::Elastic : fem::MaterialKind::Springs;
    material.elastic = m_elastic;
    material.elastic.young = m_young->value();
    material.elastic.poisson = m_poisson->value();
    material.elastic.density = m_elasticDensity->value();
    return material;
}

// Greyed boxes keep their numbers, so switching the material back and forth loses nothing. The
// mesh size is left out because ShowWhatApplies governs it.
void CImportDlg::ShowMaterialFields() {
    const bool elastic = m_material->currentIndex() == 1;
    for (QDoubleSpinBox* box : {m_young, m_poisson, m_elasticDensity}) {
        box->setEnabled(elastic);
    }
    // Finite elements take their masses from rho and exert no spring force.
    for (QDoubleSpinBox* box : {m_density, m_stiffness, m_dampingTime}) {
        box->setEnabled(!elastic);
    }
}

void CImportDlg::ShowWhatApplies(const QString& path) {
    const ImportKind kind = ImportKindOf(QFile::encodeName(path).toStdString());
    const bool filled = kind == ImportKind::Surface;
    m_meshSize->setEnabled(filled);
    if (!filled) {
        m_meshSize->setToolTip(tr("Ein Volumennetz wird so übernommen, wie es ist: die Netzweite "
                                  "gilt nur für Oberflächen, die gefüllt werden."));
    }
}

// Numbers get four significant digits in the user's locale, so 0.123456 appears as 0.1235. A
// density of 0 is worded as in the dialog's box.
QString DescribeImportSettings(const ImportSettings& settings) {
    const QLocale locale;
    const QString density = settings.density > 0.0f
                                ? locale.toString(double(settings.density), 'g', 4)
                                : CImportDlg::tr("automatisch");
    return CImportDlg::tr("Eingelesen mit Netzweite %1, Dichte %2, Steifigkeit %3, Dämpfung %4 s")
        .arg(locale.toString(double(settings.meshSize), 'g', 4), density,
             locale.toString(double(settings.stiffness), 'g', 4),
             locale.toString(double(settings.dampingTime), 'g', 4));
}

ImportSettings ReadImportSettings(const QSettings& settings) {
    ImportSettings values;
    for (const Field& field : kFields) {
        bool ok = false;
        const double value = settings.value(QLatin1String(field.key)).toDouble(&ok);
        // A missing key or text that is no number leaves ok false, and the default in values
        // stands. A number out of range is dropped, not clamped: a stored mesh size of 0.6 gives
        // the default, not 0.5.
        if (ok && std::isfinite(value) && value >= field.least && value <= field.most) {
            values.*field.value = static_cast<float>(value);
        }
    }
    return values;
}

// Nothing is checked on the way out; ReadImportSettings tests the range when the values come back.
void WriteImportSettings(QSettings& settings, const ImportSettings& values) {
    for (const Field& field : kFields) {
        settings.setValue(QLatin1String(field.key), double(values.*field.value));
    }
}
