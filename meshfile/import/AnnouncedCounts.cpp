/*
 * Refuses a PLY or binary STL file whose announced record counts cannot be true or would take too
 * much memory. CheckAnnouncedCounts picks the check by extension; each check first holds the
 * counts against the bytes present, then the least memory for them against the limit. An empty
 * string lets the file through, also where the header cannot be judged here.
 */
#include "AnnouncedCounts.h"

#include "ReaderLimits.h"
#include "budget/MemoryBudget.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

namespace {

// Bytes of one binary PLY scalar; 0 for a type name we do not know.
std::uint64_t ScalarBytes(const std::string& type) {
    static constexpr struct {
        const char* name;
        std::uint64_t bytes;
    } kTypes[] = {{"char", 1},  {"int8", 1},    {"uchar", 1},  {"uint8", 1},
                  {"short", 2}, {"int16", 2},   {"ushort", 2}, {"uint16", 2},
                  {"int", 4},   {"int32", 4},   {"uint", 4},   {"uint32", 4},
                  {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8}};
    for (const auto& known : kTypes) {
        if (type == known.name) {
            return known.bytes;
        }
    }
    // An unknown type adds nothing to the record size, so it cannot cause a refusal by itself.
    return 0;
}

struct SElement {
    std::string name;
    std::uint64_t count = 0;
    std::uint64_t leastBytes = 0; // of one record in the body
};

std::string CheckPly(std::string_view bytes, std::uint64_t memoryLimit) {
    const std::size_t end = bytes.find("end_header");
    if (end == std::string_view::npos) {
        return {};
    }
    const std::size_t bodyStart = bytes.find('\n', end);
    // Without a line break after end_header there is no body, and 0 bytes remain.
    const std::size_t remaining =
        bodyStart == std::string_view::npos ? 0 : bytes.size() - bodyStart - 1;
    std::istringstream header{std::string(bytes.substr(0, end))};
    bool ascii = false;
    std::vector<SElement> elements;
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "format") {
            std::string format;
            words >> format;
            ascii = format == "ascii";
        } else if (keyword == "element") {
            SElement element;
            std::string count;
            words >> element.name >> count;
            const auto [at, error] =
                std::from_chars(count.data(), count.data() + count.size(), element.count);
            // A count that is missing, not a number or too large for 64 bits ends the check
            // without a refusal.
            if (error != std::errc{}) {
                return {}; // the library says what is wrong with it
            }
            // The property lines that follow add to this last element.
            elements.push_back(element);
        } else if (keyword == "property" && !elements.empty()) {
            std::string type;
            words >> type;
            // A value takes a digit and a separator in text; a list at least its count.
            if (type == "list") {
                // The first type after "list" is that of its length, so a binary list with a uchar
                // length adds 1 byte, as if it were empty.
                words >> type;
            }
            elements.back().leastBytes += ascii ? 2 : ScalarBytes(type);
        }
    }
    std::uint64_t needed = 0;
    std::uint64_t left = remaining + 1; // the last value needs no separator
    for (const SElement& element : elements) {
        // Dividing avoids the overflow that multiplying a huge count could cause. In text, a
        // vertex with x, y and z takes at least 6 bytes: a 60-byte body gives left = 61, so 10
        // vertices pass and 11 are refused.
        if (element.leastBytes > 0 && element.count > left / element.leastBytes) {
            constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
            return CountTooLarge(
                (element.name + " elements").c_str(),
                element.count > std::uint64_t(kLargest) ? kLargest : std::int64_t(element.count));
        }
        // What this element takes at least is no longer available to the elements after it.
        left -= element.count * element.leastBytes;
        const std::uint64_t each = element.name == "vertex" ? kLeastBytesPerSurfacePoint
                                   : element.name == "face" ? kLeastBytesPerSurfacePolygon
                                                            : 0;
        needed += element.count * each; // counts are below the file's size here
    }
    if (memoryLimit != 0 && needed > memoryLimit) {
        return "the file " + DescribeMemoryShortage(needed, memoryLimit);
    }
    return {};
}

// Binary STL: an 80-byte header, the count, 50 bytes per triangle.
std::string CheckStl(std::string_view bytes, std::uint64_t memoryLimit) {
    constexpr std::size_t kHeader = 84;
    // A file shorter than 84 bytes has no complete count, and one that begins with "solid" is
    // taken as text; neither is checked.
    if (bytes.size() < kHeader || bytes.substr(0, 5) == "solid") {
        return {};
    }
    std::uint32_t count = 0;
    // Copied bytewise because the view's data need not be aligned for a 32-bit integer.
    std::memcpy(&count, bytes.data() + 80, sizeof count);
    if (!CountFits(count, 50, bytes.size() - kHeader)) {
        return CountTooLarge("triangles", count);
    }
    // Three points and one polygon per triangle, with no sharing of corners assumed: 3 * 64 + 64 =
    // 256 bytes, so 1000 triangles need 256000.
    const std::uint64_t needed =
        std::uint64_t(count) * (3 * kLeastBytesPerSurfacePoint + kLeastBytesPerSurfacePolygon);
    if (memoryLimit != 0 && needed > memoryLimit) {
        return "the file " + DescribeMemoryShortage(needed, memoryLimit);
    }
    return {};
}

} // namespace

std::string CheckAnnouncedCounts(std::string_view bytes, std::string_view extension,
                                 std::uint64_t memoryLimit) {
    // The comparison is exact, so the extension must come in lower case and without its dot; any
    // other passes unchecked.
    if (extension == "ply") {
        return CheckPly(bytes, memoryLimit);
    }
    if (extension == "stl") {
        return CheckStl(bytes, memoryLimit);
    }
    return {};
}
