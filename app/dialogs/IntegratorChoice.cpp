/*
 * Puts the integrators of IntegratorTable() into a combo box with the enum value as each entry's
 * data, so that selecting and reading back go by value and not by row or translated name.
 */
#include "app/dialogs/IntegratorChoice.h"

#include "app/language/KeepTranslated.h"
#include "network/integrate/IntegratorTable.h"
#include "res/Strings.h"

#include <QComboBox>

QString IntegratorLabel(Integrator integrator) {
    // The string ids must run in the order of enum Integrator, without gaps.
    return res::QtString(res::IDS_INTEGRATOR_EXPLICIT + static_cast<int>(integrator));
}

void FillIntegratorChoice(QComboBox& choice) {
    choice.clear();
    for (const IntegratorRow& row : IntegratorTable()) {
        choice.addItem(IntegratorLabel(row.integrator), static_cast<int>(row.integrator));
    }
    // Renamed in place: the choice and its signals stay as they are.
    OnLanguageChange(choice, [&choice] {
        for (int i = 0; i < choice.count(); ++i) {
            choice.setItemText(
                i, IntegratorLabel(static_cast<Integrator>(choice.itemData(i).toInt())));
        }
    });
}

void SelectIntegrator(QComboBox& choice, Integrator integrator) {
    // findData gives -1 for a value that is not in the list, which leaves the box without a
    // selection.
    choice.setCurrentIndex(choice.findData(static_cast<int>(integrator)));
}

Integrator SelectedIntegrator(const QComboBox& choice) {
    const int value = choice.currentData().toInt();
    for (const IntegratorRow& row : IntegratorTable()) {
        if (static_cast<int>(row.integrator) == value) {
            return row.integrator;
        }
    }
    return Integrator::Explicit;
}
