/*
 * Finds a state document's arrays by section and name and turns their text into checked numbers.
 * The vector readers take the same path: Require checks the array's declared shape, the reader
 * checks its type, and Parse splits the text and counts the values. The first failure is kept, and
 * from then on Require returns null, so later reads give empty vectors and fallback values. A
 * caller may therefore read many arrays in a row, but must ask Failed() before it relies on what
 * it got.
 */
#include "StateArrays.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The four characters that XML counts as white space; anything else belongs to a token.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The spelling must match exactly, capitals included.
bool IsIntegerType(std::string_view type) {
    for (const std::string_view known :
         {"Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64"}) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

std::string Describe(const VtuArray& array) {
    return "array " + std::string(array.name) + " of " + std::string(array.section);
}

} // namespace

// Goes through all arrays even after a match, because a second one of the same name in the section
// is a failure and not a choice. Null thus means absent or doubled, and only the doubled case is
// noted; a caller for whom the array is optional needs that difference.
const VtuArray* StateArrays::Find(std::string_view section, std::string_view name) {
    const VtuArray* found = nullptr;
    for (const VtuArray& array : m_document.arrays) {
        if (array.section == section && array.name == name) {
            if (found != nullptr) {
                Fail("two arrays " + std::string(name) + " in " + std::string(section));
                return nullptr;
            }
            found = &array;
        }
    }
    return found;
}

// `tuples` tuples of `components` Float32 values; for field data the
// array's NumberOfTuples must say so too.
std::vector<float> StateArrays::Floats(std::string_view section, std::string_view name,
                                       std::int64_t components, std::int64_t tuples) {
    std::vector<float> values;
    const VtuArray* array = Require(section, name, components, tuples);
    if (array == nullptr) {
        return values;
    }
    // The type must be exactly this one: Float64 text is refused here and not rounded to float.
    if (array->type != "Float32") {
        Fail(Describe(*array) + " is " + std::string(array->type) + ", not Float32");
        return {};
    }
    Parse(*array, components * tuples, values, [](std::string_view token, float& out) {
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), out);
        // The whole token has to be used up: 1.5x stops at the x and is refused, as is a number
        // too large for the type. The words inf and nan do pass, so a caller that needs finite
        // values checks for them itself.
        return error == std::errc() && end == token.data() + token.size();
    });
    return values;
}

// Works as Floats does, for Float64. An empty result means a failure unless no values were asked
// for.
std::vector<double> StateArrays::Doubles(std::string_view section, std::string_view name,
                                         std::int64_t components, std::int64_t tuples) {
    std::vector<double> values;
    const VtuArray* array = Require(section, name, components, tuples);
    if (array == nullptr) {
        return values;
    }
    if (array->type != "Float64") {
        Fail(Describe(*array) + " is " + std::string(array->type) + ", not Float64");
        return {};
    }
    Parse(*array, components * tuples, values, [](std::string_view token, double& out) {
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), out);
        return error == std::errc() && end == token.data() + token.size();
    });
    return values;
}

// Whole numbers from `minimum` to `maximum`.
std::vector<std::int64_t> StateArrays::Integers(std::string_view section, std::string_view name,
                                                std::int64_t components, std::int64_t tuples,
                                                std::int64_t minimum, std::int64_t maximum) {
    std::vector<std::int64_t> values;
    const VtuArray* array = Require(section, name, components, tuples);
    if (array == nullptr) {
        return values;
    }
    // Any integer type will do, since the values are read as 64-bit numbers and the limits come
    // from the caller, not from the declared type.
    if (!IsIntegerType(array->type)) {
        Fail(Describe(*array) + " is " + std::string(array->type) + ", not whole numbers");
        return {};
    }
    Parse(*array, components * tuples, values, [&](std::string_view token, std::int64_t& out) {
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), out);
        // The range is part of reading a token, so the failure message quotes the value itself:
        // with limits 0 and 9, a 10 is reported as not valid.
        return error == std::errc() && end == token.data() + token.size() && out >= minimum &&
               out <= maximum;
    });
    return values;
}

// The 0 returned on a failure looks like a real value; only Failed() tells them apart.
float StateArrays::Float(std::string_view name) {
    const std::vector<float> values = Floats("FieldData", name, 1, 1);
    return values.empty() ? 0.0f : values[0];
}
// A doubled array gives `absent` too, but with the failure noted by Find. An array that is there
// but cannot be read gives Float's 0.
float StateArrays::OptionalFloat(std::string_view name, float absent) {
    return Find("FieldData", name) == nullptr ? absent : Float(name);
}
// Unlike OptionalFloat, this also falls back to `absent` when the array is there but cannot be
// read.
double StateArrays::OptionalDouble(std::string_view name, double absent) {
    if (Find("FieldData", name) == nullptr) {
        return absent;
    }
    const std::vector<double> values = Doubles("FieldData", name, 1, 1);
    return values.empty() ? absent : values[0];
}
// Stored as 0 or 1, any other number being a failure; false is also the answer when the read
// failed.
bool StateArrays::Flag(std::string_view name) {
    const std::vector<std::int64_t> values = Integers("FieldData", name, 1, 1, 0, 1);
    return !values.empty() && values[0] == 1;
}
// One tuple of three. The limits are those of a 32-bit integer, so a caller can narrow the values
// without loss.
std::vector<std::int64_t> StateArrays::Sizes(std::string_view name) {
    return Integers("FieldData", name, 3, 1, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());
}
// Characters of a name stored as byte values; empty when the array is absent.
std::string StateArrays::Name(std::string_view name) {
    const VtuArray* array = Find("FieldData", name);
    if (array == nullptr || array->tuples < 0) {
        return {};
    }
    std::string text;
    // The length comes from the array's own tuple count, as a name has no fixed size. Byte 0 is
    // refused, so the text holds no terminator in its middle.
    for (const std::int64_t c : Integers("FieldData", name, 1, array->tuples, 1, 255)) {
        // Goes through unsigned char so that values above 127 keep their byte pattern: 195 becomes
        // the byte C3.
        text += static_cast<char>(static_cast<unsigned char>(c));
    }
    return text;
}

void StateArrays::Fail(std::string message, FileReason reason) {
    // Only the first failure is kept; those that follow are often its consequences and would hide
    // the cause.
    if (m_error.empty()) {
        m_error = kDamagedState + std::move(message);
        m_reason = std::move(reason);
    }
}

// Returns the array only if its format and shape are as asked, and null with a failure noted
// otherwise. The checks run from existence to shape, so the message names the most basic thing
// wrong.
const VtuArray* StateArrays::Require(std::string_view section, std::string_view name,
                                     std::int64_t components, std::int64_t tuples) {
    if (Failed()) {
        return nullptr;
    }
    const VtuArray* array = Find(section, name);
    // Asked again because Find itself fails on a doubled array, which must not go on to count as a
    // missing one.
    if (Failed()) {
        return nullptr;
    }
    if (array == nullptr) {
        Fail("no array " + std::string(name) + " in " + std::string(section));
        return nullptr;
    }
    if (array->format != "ascii") {
        Fail(Describe(*array) + " is not in ASCII");
        return nullptr;
    }
    if (array->components != components) {
        Fail(Describe(*array) + " should have " + std::to_string(components) + " components");
        return nullptr;
    }
    // Tuple counts are compared for field data alone; in other sections a wrong number of values
    // comes to light in Parse.
    if (section == "FieldData" && array->tuples != tuples) {
        Fail(Describe(*array) + " should have " + std::to_string(tuples) + " tuples");
        return nullptr;
    }
    return array;
}

// Splits the array's text at blanks; each token must satisfy `read`, and
// there must be exactly `count` of them. Memory grows with the text only.
template <typename T, typename Read>
void StateArrays::Parse(const VtuArray& array, std::int64_t count, std::vector<T>& values,
                        Read read) {
    const std::string_view text = array.content;
    // A token takes at least one character and a blank between it and the next, so a text of 5
    // characters such as 1 2 3 holds at most 5 / 2 + 1 = 3 values. A huge count over a short text
    // therefore reserves little.
    values.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(count, static_cast<std::int64_t>(text.size() / 2 + 1))));
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsSpace(text[at])) {
            ++at;
        }
        // Only blanks were left after the last value, which is no error.
        if (start == at) {
            break;
        }
        // Asked before the token is read, so a surplus value stops the loop at once and the vector
        // never grows past `count`.
        if (static_cast<std::int64_t>(values.size()) == count) {
            Fail(Describe(array) + " has more than " + std::to_string(count) + " values");
            values.clear();
            return;
        }
        T value{};
        if (!read(text.substr(start, at - start), value)) {
            Fail(Describe(array) + ": '" + std::string(text.substr(start, at - start)) +
                 "' is not a valid value");
            // Values read so far are dropped on a failure, as callers take an empty vector as the
            // sign of it.
            values.clear();
            return;
        }
        values.push_back(value);
    }
    // Too few values show only here, once the text has run out.
    if (static_cast<std::int64_t>(values.size()) != count) {
        Fail(Describe(array) + " has " + std::to_string(values.size()) + " values, not " +
             std::to_string(count));
        values.clear();
    }
}
