#include "app/dialogs/ImportDlg.h"

#include "app/dialogs/ModalDialogs.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSettings>
#include <cmath>

namespace {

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

QDoubleSpinBox* NewBox(const Field& field, const ImportSettings& settings, int decimals,
                       QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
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
    m_density->setSpecialValueText(tr("automatisch"));
    m_stiffness = NewBox(kFields[2], settings, 3, this);
    m_dampingTime = NewBox(kFields[3], settings, 3, this);
    m_dampingTime->setSingleStep(0.1);
    form->addRow(tr("Netzweite:"), m_meshSize);
    form->addRow(tr("Dichte:"), m_density);
    form->addRow(tr("Steifigkeit:"), m_stiffness);
    form->addRow(tr("Dämpfung (s):"), m_dampingTime);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int CImportDlg::DoModal() {
    return RunModal(*this);
}

ImportSettings CImportDlg::Settings() const {
    ImportSettings values = m_settings;
    values.meshSize = static_cast<float>(m_meshSize->value());
    values.density = static_cast<float>(m_density->value());
    values.stiffness = static_cast<float>(m_stiffness->value());
    values.dampingTime = static_cast<float>(m_dampingTime->value());
    return values;
}

ImportSettings ReadImportSettings(const QSettings& settings) {
    ImportSettings values;
    for (const Field& field : kFields) {
        bool ok = false;
        const double value = settings.value(QLatin1String(field.key)).toDouble(&ok);
        if (ok && std::isfinite(value) && value >= field.least && value <= field.most) {
            values.*field.value = static_cast<float>(value);
        }
    }
    return values;
}

void WriteImportSettings(QSettings& settings, const ImportSettings& values) {
    for (const Field& field : kFields) {
        settings.setValue(QLatin1String(field.key), double(values.*field.value));
    }
}
