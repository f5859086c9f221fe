/*
 * Words the refusals of the import readers and settles which memory limit applies.
 */
#include "ReaderLimits.h"

#include "budget/MemoryBudget.h"

std::string CountTooLarge(const char* what, std::int64_t count) {
    return "the file announces " + std::to_string(count) + " " + what +
           ", more than the rest of the file can hold";
}

// A limit given by the caller replaces the budget even when it is the larger of the two.
std::uint64_t ImportBudget(std::uint64_t limit) {
    return limit != 0 ? limit : MemoryBudgetBytes();
}

std::string ImportTooLarge(std::uint64_t points, std::uint64_t tetrahedra, std::uint64_t needed,
                           std::uint64_t budget) {
    return "the file's " + std::to_string(points) + " points and " + std::to_string(tetrahedra) +
           " tetrahedra need about " + DescribeBytes(needed) + " of memory; the memory budget is " +
           DescribeBytes(budget);
}
