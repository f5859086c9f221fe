// A structure-aware mutator for mesh-definition files: it works on lines and
// keeps keywords, counts and spring lines well formed often enough that the
// reader gets past its early states, into long spring lists, bodies of
// revolution near the limits, lines longer than the line buffer and the
// memory budget. Byte-level mutation of single lines keeps the rest reachable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Lines = std::vector<std::string>;
using Random = std::minstd_rand;

int Pick(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

Lines Split(const std::uint8_t* data, std::size_t size) {
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The count of a "KEYWORD count" line, or `fallback`.
int CountAfter(const Lines& lines, const std::string& keyword, int fallback) {
    for (const std::string& line : lines) {
        if (line.rfind(keyword + " ", 0) == 0) {
            const int count = std::atoi(line.c_str() + keyword.size() + 1);
            return count > 0 ? count : fallback;
        }
    }
    return fallback;
}

// The node count of the finished body, as far as the lines say.
int TotalNodes(const Lines& lines) {
    const long long profile = CountAfter(lines, "NODES", 2);
    const long long segments = CountAfter(lines, "ROTATE", 1);
    return static_cast<int>(std::clamp(profile * segments, 1LL, 100000LL));
}

std::size_t SpringsLine(const Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("SPRINGS", 0) == 0) {
            return i;
        }
    }
    return lines.size();
}

Lines WellFormed(Random& random) {
    const int nodes = Pick(random, 1, 40);
    Lines lines = {"MESH_DEFINITION"};
    if (Pick(random, 0, 3) == 0) {
        lines.push_back("TEXTURE t.bmp");
    }
    lines.push_back("NODES " + std::to_string(nodes));
    int total = nodes;
    if (Pick(random, 0, 1) == 0) {
        const int segments = Pick(random, 0, 3) == 0 ? 1000 : Pick(random, 2, 50);
        lines.push_back("ROTATE " + std::to_string(segments) + (Pick(random, 0, 1) ? " Y" : " X"));
        total *= segments;
    }
    for (int n = 1; n <= nodes; ++n) {
        lines.push_back(std::to_string(n) + ":(" + std::to_string(n) + ",0." +
                        std::to_string(Pick(random, 0, 9)) + ",0) 1");
    }
    lines.push_back("SPRINGS");
    for (int s = Pick(random, 0, 20); s > 0; --s) {
        lines.push_back("(" + std::to_string(Pick(random, 1, nodes)) + "," +
                        std::to_string(Pick(random, 1, std::max(1, total))) + ")");
    }
    lines.push_back("FIX");
    lines.push_back("1");
    return lines;
}

const char* const kOddNumbers[] = {"nan",  "-inf",        "0x1p3", "0x10",  "1e39",
                                   "1..2", "1e",          "-0",    "1e-45", "+1",
                                   "",     "99999999999", "0",     "1001",  "10000"};
const char* const kKeywordLines[] = {"MESH_DEFINITION", "TEXTURE t.bmp", "NODES 3",
                                     "ROTATE 1000 Y",   "ROTATE 1001 X", "TRANSLATE (1,2,3)",
                                     "SCALE 2",         "SPRINGS",       "FIX",
                                     "1,2,3",           "// comment"};

void Mutate(Lines& lines, Random& random, std::size_t maxSize) {
    const auto at = [&](std::size_t extra = 0) {
        return static_cast<std::size_t>(
            Pick(random, 0, static_cast<int>(lines.size() + extra) - 1));
    };
    (void)maxSize;
    switch (Pick(random, 0, 8)) {
    case 0: { // a valid spring line, or many of them
        const int total = TotalNodes(lines);
        const std::size_t springs = SpringsLine(lines);
        const std::string spring = "(" + std::to_string(Pick(random, 1, total)) + "," +
                                   std::to_string(Pick(random, 1, total)) + ")";
        const int copies = Pick(random, 0, 3) == 0 ? Pick(random, 1, 2000) : 1;
        const std::size_t where = springs < lines.size() ? springs + 1 : lines.size();
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where),
                     static_cast<std::size_t>(copies), spring);
        break;
    }
    case 1: // repeat a line
        if (!lines.empty()) {
            const std::size_t i = at();
            const std::string line = lines[i];
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i),
                         static_cast<std::size_t>(Pick(random, 1, 500)), line);
        }
        break;
    case 2: // a line longer than the line buffer: padding in front of it, or a long comment
        if (!lines.empty()) {
            std::string& line = lines[at()];
            const auto length = static_cast<std::size_t>(Pick(random, 4000, 9000));
            if (Pick(random, 0, 1) == 0) {
                line.insert(0, length, ' ');
            } else {
                line += " //" + std::string(length, 'x');
            }
        }
        break;
    case 3: { // an odd number in place of a digit run
        if (lines.empty()) {
            break;
        }
        std::string& line = lines[at()];
        const std::size_t digit = line.find_first_of("0123456789");
        if (digit != std::string::npos) {
            const std::size_t end = line.find_first_not_of("0123456789.", digit);
            line.replace(
                digit, (end == std::string::npos ? line.size() : end) - digit,
                kOddNumbers[Pick(random, 0, static_cast<int>(std::size(kOddNumbers)) - 1)]);
        }
        break;
    }
    case 4: // a keyword line anywhere
        lines.insert(
            lines.begin() + static_cast<std::ptrdiff_t>(at(1)),
            kKeywordLines[Pick(random, 0, static_cast<int>(std::size(kKeywordLines)) - 1)]);
        break;
    case 5: // drop a line
        if (!lines.empty()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at()));
        }
        break;
    case 6: // swap two lines
        if (lines.size() > 1) {
            std::swap(lines[at()], lines[at()]);
        }
        break;
    case 7: // start again from a well-formed file
        lines = WellFormed(random);
        break;
    default: { // bytes of one line
        if (lines.empty()) {
            break;
        }
        std::string& line = lines[at()];
        const std::size_t used = std::max<std::size_t>(line.size(), 1);
        line.resize(used + 64);
        const std::size_t size =
            LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(line.data()), used, line.size());
        line.resize(size);
        break;
    }
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    Random random(seed);
    Lines lines = Split(data, size);
    if (lines.empty() || lines[0].find("MESH_DEFINITION") == std::string::npos) {
        lines = WellFormed(random);
    }
    for (int round = Pick(random, 1, 3); round > 0; --round) {
        Mutate(lines, random, maxSize);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // A file cut short is a case of its own: the reader ignores a last line without its break.
    const std::size_t length = std::min(text.size(), maxSize);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), data);
    return length;
}
