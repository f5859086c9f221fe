#pragma once

#include "network/integrate/Integrator.h"

#include <QString>

class QComboBox;

// The integrators as the window offers them: German names from the string
// table, in the order of enum Integrator.
QString IntegratorLabel(Integrator integrator);
// Fills `choice` with every integrator, each entry's data its enum value; the
// names follow a change of the language.
void FillIntegratorChoice(QComboBox& choice);
void SelectIntegrator(QComboBox& choice, Integrator integrator);
Integrator SelectedIntegrator(const QComboBox& choice);
