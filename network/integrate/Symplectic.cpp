/*
 * Evaluates the springs once, then walks the nodes block by block, skipping held ones and updating
 * the others' force, velocity and position.
 */
#include "Symplectic.h"

#include "NodeForces.h"

namespace integrate {

void SymplecticStep(Blocks& blocks, const step::StepArrays& a, const StepRequest& r) {
    const float h = r.timeIncrement;
    EvaluateAllSprings(blocks, a);
    blocks.ForEach([&](std::int32_t first, std::int32_t end) {
        for (std::int32_t n = first; n < end; ++n) {
            if (HoldFixed(a, n)) {
                continue;
            }
            RecordForce(a, n, NodeForce(a, n, r));
            const float* acc = a.acceleration[n].v;
            NodeMotion& m = a.motion[n];
            for (int i = 0; i < 3; ++i) {
                m.velocity[i] += acc[i] * h;
                // With velocity 1, acceleration 2 and h = 0.5, the velocity becomes 2 and the
                // position grows by 1.
                m.position[i] += m.velocity[i] * h;
            }
        }
    });
}

} // namespace integrate
