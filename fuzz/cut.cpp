// Random cuts, strokes, tearing and steps on a random mesh: never a crash,
// and always the same bits as the reference step with the same removals.
#include "cut_sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!cutfuzz::RunCutSequence(data, size)) {
        __builtin_trap();
    }
    return 0;
}
