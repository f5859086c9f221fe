/*
 * Holds one process-wide choice of instruction set, filled from the environment on first use and
 * replaced by UseInstructions. Both routes go through Allowed, so AVX2 is never stored where the
 * processor lacks it.
 */
#include "Instructions.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace step {

namespace {

bool ProcessorHasAvx2() {
    // Asked once: the answer never changes while the program runs.
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
}

Instructions Allowed(Instructions wanted) {
    return wanted == Instructions::Avx2 && ProcessorHasAvx2() ? Instructions::Avx2
                                                              : Instructions::Sse2;
}

Instructions FromEnvironment() {
    const char* value =
        std::getenv("GELVORA_INSTRUCTIONS"); // NOLINT(concurrency-mt-unsafe): read once
    // The match is exact: unset or "SSE2" in capitals still asks for AVX2.
    const bool sse2 = value != nullptr && std::string_view(value) == "sse2";
    return Allowed(sse2 ? Instructions::Sse2 : Instructions::Avx2);
}

std::atomic<Instructions>& Active() {
    static std::atomic<Instructions> active{FromEnvironment()};
    return active;
}

} // namespace

Instructions ActiveInstructions() {
    // Relaxed order is enough, as the value publishes no other data.
    return Active().load(std::memory_order_relaxed);
}

Instructions UseInstructions(Instructions wanted) {
    const Instructions allowed = Allowed(wanted);
    Active().store(allowed, std::memory_order_relaxed);
    return allowed;
}

const char* InstructionsName(Instructions instructions) {
    return instructions == Instructions::Avx2 ? "AVX2" : "SSE2";
}

} // namespace step
