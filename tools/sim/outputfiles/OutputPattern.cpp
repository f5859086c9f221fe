/*
 * Checks file-name patterns and turns them into names. Both jobs walk the pattern from left to
 * right and take a '%' together with the character after it, so they agree on where each pair
 * begins. Expansion reports no errors, which is why a pattern from the user has to pass the check
 * first.
 */
#include "tools/sim/outputfiles/OutputPattern.h"

std::string CheckOutputPattern(const std::string& pattern) {
    bool hasStep = false;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            continue;
        }
        // The null character stands for a missing one, so a '%' at the very end is refused like
        // any other unknown pair.
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        if (next == 'd') {
            hasStep = true;
        } else if (next != '%') {
            return "'" + pattern + "' may use only %d (the step) and %%";
        }
        // Steps over the second character of the pair. Without this, "a%%d" would seem to hold a
        // step, though it means the literal text "a%d".
        ++at;
    }
    if (!hasStep) {
        return "'" + pattern + "' has no %d for the step number";
    }
    return {};
}

std::string ExpandOutputPattern(const std::string& pattern, std::int64_t step) {
    return ExpandOutputPattern(pattern, std::to_string(step));
}

// "p%%_%d.vtu" with "12" gives "p%_12.vtu". An empty `stepText` just drops each "%d".
std::string ExpandOutputPattern(const std::string& pattern, std::string_view stepText) {
    std::string name;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // A lone '%' at the end has no partner and is copied as it is, which keeps the look-ahead
        // inside the string.
        if (pattern[at] == '%' && at + 1 < pattern.size()) {
            if (pattern[at + 1] == 'd') {
                name += stepText;
            } else {
                name += pattern[at + 1];
            }
            ++at;
        } else {
            name += pattern[at];
        }
    }
    return name;
}
