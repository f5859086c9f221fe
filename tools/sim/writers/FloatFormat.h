#pragma once

#include <string>

// Appends the value as "%.9g": nine significant digits, enough for every
// float to read back bit-identical. Non-finite values come out as nan/inf.
void AppendFloat(std::string& text, float value);
// The same "%.9g" for a double (a sum evaluated in double).
void AppendDouble(std::string& text, double value);
