#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers in the dialogs' edit fields, independent of the process locale:
// "%d" and "%f" for display, and the matching reading rule.

// Reading rule: leading blanks (space, tab, line breaks, vertical tab, form
// feed) are skipped, then the longest prefix that forms a number is read and
// the rest is ignored, so "0,5" reads as 0 and "12abc" as 12. Empty when the
// text does not begin with a number.

// [sign] digits. Values beyond the int range saturate at its ends.
std::optional<int> ParseLeadingInt(std::string_view text);
// [sign] digits [. digits] [e|E [sign] digits] with at least one digit before
// the exponent; a comma is no decimal point. Overflow gives +-infinity,
// underflow +-0 or a subnormal, as the C library's float conversion does.
std::optional<float> ParseLeadingFloat(std::string_view text);

// Whole-text rule of the parameter dialog: blanks around the number are
// skipped and nothing else may follow it; empty when the text is no number.
// [sign] digits, saturating as ParseLeadingInt does.
std::optional<int> ParseWholeInt(std::string_view text);
// A number as Germans and others type it: the float syntax above with either
// a decimal point or a decimal comma ("0,5" and "0.5" are one half), but not
// both and no thousands separators.
std::optional<float> ParseDecimal(std::string_view text);

// "%d".
std::string FormatInt(int value);
// "%f" of the value widened to double: six decimals, for example 0.200000.
std::string FormatFloat(float value);
