/*
 * Formats numbers as text, with floats going through the double version, a widening that loses
 * nothing.
 */
#include "tools/sim/writers/FloatFormat.h"

#include <cstdio>

void AppendFloat(std::string& text, float value) {
    AppendDouble(text, static_cast<double>(value));
}

void AppendDouble(std::string& text, double value) {
    char buffer[32];
    // The longest finite results, such as -1.23456789e-308, take 16 characters.
    const int length = std::snprintf(buffer, sizeof buffer, "%.9g", value);
    text.append(buffer, static_cast<std::size_t>(length));
}
