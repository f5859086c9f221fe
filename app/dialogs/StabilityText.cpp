/*
 * Words the stability limit for the dialog and the warning before a run. The warning chooses one
 * number of decimals for both values, so they can be compared at a glance.
 */
#include "app/dialogs/StabilityText.h"

#include "res/Strings.h"

#include <cmath>

namespace {

constexpr int kMinDecimals = 2;
constexpr int kMaxDecimals = 6;

QString Seconds(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Decimals that show `limit` with at least two significant digits and tell
// it from `other`.
int DecimalsFor(double limit, double other) {
    int decimals = kMinDecimals;
    // A limit of 0.0435 is below 0.1, so it gets three decimals. A limit of 0.13 against 0.134
    // also gets three, as both read 0.13 with two. Six is the end, even if they still look alike.
    while (decimals < kMaxDecimals && (limit < 0.1 * std::pow(10.0, 2 - decimals) ||
                                       Seconds(limit, decimals) == Seconds(other, decimals))) {
        ++decimals;
    }
    return decimals;
}

} // namespace

QString StableStepText(double stableIncrement) {
    if (!std::isfinite(stableIncrement)) {
        return res::QtString(res::IDS_STABLE_STEP_ANY);
    }
    // Three significant digits: 0.149, 0.0435.
    return res::QtString(res::IDS_STABLE_STEP).arg(QString::number(stableIncrement, 'g', 3));
}

std::optional<QString> StabilityWarning(float timeIncrement, double stableIncrement) {
    const double increment = timeIncrement;
    // An infinite or NaN limit gives no warning.
    if (!(increment > stableIncrement)) {
        return std::nullopt;
    }
    const int decimals = DecimalsFor(stableIncrement, increment);
    return res::QtString(res::IDS_STABILITY_WARNING)
        .arg(Seconds(increment, decimals), Seconds(stableIncrement, decimals));
}
