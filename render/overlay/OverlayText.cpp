#include "render/overlay/OverlayText.h"

#include <cstdio>

std::string OverlayText(float seconds) {
    // Large enough for any float printed with %7.2f (39 integer digits at most).
    char text[128];
    std::snprintf(text, sizeof text, "Simulation Time: %7.2f s", static_cast<double>(seconds));
    return std::string(text).substr(0, kOverlayLength);
}
