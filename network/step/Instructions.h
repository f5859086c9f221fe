#pragma once

// The vector instructions the spring evaluation runs on. Both perform the
// same operations in the same order lane by lane, so both give the same bits;
// the choice is speed only.
namespace step {

enum class Instructions { Sse2, Avx2 };

// Chosen once: AVX2 where the processor has it, unless the environment
// variable GELVORA_INSTRUCTIONS is "sse2".
Instructions ActiveInstructions();

// Makes `wanted` the active choice where the processor allows it (SSE2
// always; AVX2 only with the processor's support) and returns the choice now
// active. For tests and benchmarks that hold both paths against each other;
// not to be called while a step runs.
Instructions UseInstructions(Instructions wanted);

const char* InstructionsName(Instructions instructions);

} // namespace step
