/*
 * Words the refusal of a count that the input cannot back.
 */
#include "ReaderLimits.h"

std::string CountTooLarge(const char* what, std::int64_t count) {
    return "the file announces " + std::to_string(count) + " " + what +
           ", more than the rest of the file can hold";
}
