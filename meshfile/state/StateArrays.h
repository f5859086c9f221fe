#pragma once

#include "VtuScanner.h"
#include "meshfile/FileReason.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The message of a state that is not whole or not consistent starts so.
inline constexpr char kDamagedState[] = "damaged state file: ";

// The arrays of a scanned state, parsed into numbers on request. Every
// request states the count it needs; the first problem is kept as the
// message, and a request after it gives nothing. Memory grows with the text only.
class StateArrays {
public:
    explicit StateArrays(const VtuDocument& document) : m_document(document) {}

    const std::string& Error() const { return m_error; }
    // The first problem's reason: a damaged state unless Fail was told another.
    const FileReason& Reason() const { return m_reason; }
    bool Failed() const { return !m_error.empty(); }
    // Keeps "damaged state file: `message`" and `reason` unless there is a message already.
    void Fail(std::string message, FileReason reason = FileReason(ReasonCode::DamagedState));

    // The array of that name in that section; null when there is none (and
    // after a failure when there are two).
    const VtuArray* Find(std::string_view section, std::string_view name);

    // `tuples` tuples of `components` Float32 values; for field data the
    // array's NumberOfTuples must say so too.
    std::vector<float> Floats(std::string_view section, std::string_view name,
                              std::int64_t components, std::int64_t tuples);
    // The same of Float64 values.
    std::vector<double> Doubles(std::string_view section, std::string_view name,
                                std::int64_t components, std::int64_t tuples);
    // Whole numbers from `minimum` to `maximum`, of any integer type.
    std::vector<std::int64_t> Integers(std::string_view section, std::string_view name,
                                       std::int64_t components, std::int64_t tuples,
                                       std::int64_t minimum, std::int64_t maximum);

    // Field data of one tuple: a Float32, a flag 0 or 1, three 32-bit sizes.
    float Float(std::string_view name);
    // The same, or `absent` when the state has no such array.
    float OptionalFloat(std::string_view name, float absent);
    // A field's one Float64, or `absent` when the state has no such array.
    double OptionalDouble(std::string_view name, double absent);
    bool Flag(std::string_view name);
    std::vector<std::int64_t> Sizes(std::string_view name);
    // Characters of a name stored as byte values; empty when the array is absent.
    std::string Name(std::string_view name);

private:
    const VtuArray* Require(std::string_view section, std::string_view name,
                            std::int64_t components, std::int64_t tuples);
    template <typename T, typename Read>
    void Parse(const VtuArray& array, std::int64_t count, std::vector<T>& values, Read read);

    const VtuDocument& m_document;
    std::string m_error;
    FileReason m_reason;
};
