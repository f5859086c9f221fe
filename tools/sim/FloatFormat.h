#pragma once

#include <string>

// Appends the value as "%.9g": nine significant digits, enough for every
// float to read back bit-identical. Non-finite values come out as nan/inf.
void AppendFloat(std::string& text, float value);
