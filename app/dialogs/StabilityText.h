#pragma once

#include <QString>
#include <optional>

// The stability estimate as the window shows it, with the dialog's decimal
// point and three significant digits: "Stabilitätsgrenze 0.149 s", or that
// any increment is stable.
QString StableStepText(double stableIncrement);

// The warning before a propagation whose time increment exceeds the
// estimate: "Zeitinkrement 0.20 s liegt über der Stabilitätsgrenze 0.13 s
// dieses Verfahrens". Both numbers get two decimals, more when the limit
// would show fewer than two significant digits or both would read the same.
// None when the increment is within the limit.
std::optional<QString> StabilityWarning(float timeIncrement, double stableIncrement);
