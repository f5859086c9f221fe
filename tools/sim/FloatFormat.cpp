/*
 * Prints a float into a 32-byte stack buffer, then appends that text.
 */
#include "FloatFormat.h"

#include <cstdio>

void AppendFloat(std::string& text, float value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    text.append(buffer, static_cast<std::size_t>(length));
}
