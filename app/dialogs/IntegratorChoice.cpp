/*
 * Translates between Integrator values and combo box entries. Filling stores the enum value as the
 * entry's data, and selecting or reading back goes through that data, so the row order carries no
 * meaning.
 */
#include "app/dialogs/IntegratorChoice.h"

#include "res/Strings.h"

#include <QComboBox>

namespace {

constexpr Integrator kIntegrators[] = {Integrator::Explicit, Integrator::Symplectic,
                                       Integrator::Implicit, Integrator::Projective};

} // namespace

QString IntegratorLabel(Integrator integrator) {
    // The enum value is an offset from the first string id, so the string ids must follow the
    // enum's order.
    return res::QtString(res::IDS_INTEGRATOR_EXPLICIT + static_cast<int>(integrator));
}

void FillIntegratorChoice(QComboBox& choice) {
    choice.clear();
    for (const Integrator integrator : kIntegrators) {
        choice.addItem(IntegratorLabel(integrator), static_cast<int>(integrator));
    }
}

void SelectIntegrator(QComboBox& choice, Integrator integrator) {
    choice.setCurrentIndex(choice.findData(static_cast<int>(integrator)));
}

Integrator SelectedIntegrator(const QComboBox& choice) {
    const int value = choice.currentData().toInt();
    for (const Integrator integrator : kIntegrators) {
        if (static_cast<int>(integrator) == value) {
            return integrator;
        }
    }
    return Integrator::Explicit;
}
