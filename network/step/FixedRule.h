#pragma once

namespace step {
// The fixed-node rule of every integrator: a fixed node is not integrated. It
// keeps the position and velocity the contact stage left it (the floor may
// raise it), no force is summed for it, and its step start is its state.
inline bool Held(bool fixed) {
    return fixed;
}
} // namespace step
