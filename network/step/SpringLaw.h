#pragma once

// The spring law alone, over any lane type with the operations of Lanes.h
// (found by argument-dependent lookup). Kept apart from SpringRule.h so that
// the AVX2 kernels can compile it for their own eight-wide lanes only.
namespace step {

template <class F> struct SpringLawResult {
    F fx, fy, fz; // force on the first end
    F magnitude;  // k (L0 - L)
};

// The spring law from the ends' differences d = x1 - x2 and w = v1 - v2 (each
// element rounded once to float), for one spring (F = float), four side by
// side (F = Lanes) or eight (the AVX2 kernels' lanes). The norm and the magnitude are evaluated in
// double, every other operation rounds to float in the rule's order. Ends at one point give no
// direction: such a spring exerts no force. Always inlined: four lanes' worth of arguments would go
// through the stack.
template <class F>
[[gnu::always_inline]] inline SpringLawResult<F>
SpringLaw(F dx, F dy, F dz, F wx, F wy, F wz, F restLength, F springConstant, F damping) {
    const auto x = Widen(dx);
    const auto y = Widen(dy);
    const auto z = Widen(dz);
    const F length = Narrow(Sqrt(x * x + y * y + z * z));
    const F magnitude = Narrow((Widen(restLength) - Widen(length)) * Widen(springConstant));
    const auto none = IsZero(length);
    const auto component = [&](F d, F w) {
        const F u = d / length;
        const F damped = (w * u) * u;
        return ZeroWhere(none, u * magnitude - damped * damping);
    };
    return {component(dx, wx), component(dy, wy), component(dz, wz), magnitude};
}

} // namespace step
