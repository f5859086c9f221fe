// The sweep's loops written once for SSE2 and AVX2; included by one source
// file per instruction set, which includes this file's headers first, then
// defines GELVORA_KERNELS_AVX2 and GELVORA_KERNELS_NAMESPACE and includes it
// (for AVX2 inside a region that enables AVX2 for the functions defined
// there only, so that no shared inline code is compiled for AVX2).
//
// Lanes hold the same numbers the scalar rules do and perform the same IEEE
// operations in the same order: float where the rules store a float, double
// where they evaluate in double. Element 3 of the float quadruples is masked
// or ignored, never mixed into x, y or z.
namespace step::GELVORA_KERNELS_NAMESPACE {

namespace {

// Four doubles from four floats, and back with one rounding each. Free
// functions: the compilers give them the target of the region they are in.
#if GELVORA_KERNELS_AVX2
using Wide = __m256d;
inline Wide Widen(__m128 f) {
    return _mm256_cvtps_pd(f);
}
inline __m128 Narrow(Wide w) {
    return _mm256_cvtpd_ps(w);
}
inline Wide Add(Wide a, Wide b) {
    return _mm256_add_pd(a, b);
}
inline Wide Subtract(Wide a, Wide b) {
    return _mm256_sub_pd(a, b);
}
inline Wide Multiply(Wide a, Wide b) {
    return _mm256_mul_pd(a, b);
}
inline Wide Sqrt(Wide w) {
    return _mm256_sqrt_pd(w);
}
#else
struct Wide {
    __m128d low, high;
};
inline Wide Widen(__m128 f) {
    return {_mm_cvtps_pd(f), _mm_cvtps_pd(_mm_movehl_ps(f, f))};
}
inline __m128 Narrow(Wide w) {
    return _mm_movelh_ps(_mm_cvtpd_ps(w.low), _mm_cvtpd_ps(w.high));
}
inline Wide Add(Wide a, Wide b) {
    return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)};
}
inline Wide Subtract(Wide a, Wide b) {
    return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)};
}
inline Wide Multiply(Wide a, Wide b) {
    return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)};
}
inline Wide Sqrt(Wide w) {
    return {_mm_sqrt_pd(w.low), _mm_sqrt_pd(w.high)};
}
#endif

// Four springs side by side, one per lane.
inline void EvaluateFour(const StepArrays& a, const std::int32_t* slots) {
    const auto& ends = a.topology->slotEnds;
    SpringSlot* springs[4];
    __m128 dx, dy, dz, dw, wx, wy, wz, ww;
    {
        __m128 d[4], w[4];
        for (int l = 0; l < 4; ++l) {
            const auto& e = ends[static_cast<std::size_t>(slots[l])];
            const NodeMotion& first = a.motion[e[0]];
            const NodeMotion& second = a.motion[e[1]];
            // x1 - x2 and v1 - v2, one rounding each.
            d[l] = _mm_sub_ps(_mm_load_ps(first.position), _mm_load_ps(second.position));
            w[l] = _mm_sub_ps(_mm_load_ps(first.velocity), _mm_load_ps(second.velocity));
            springs[l] = &a.Spring(slots[l]);
        }
        _MM_TRANSPOSE4_PS(d[0], d[1], d[2], d[3]);
        _MM_TRANSPOSE4_PS(w[0], w[1], w[2], w[3]);
        dx = d[0], dy = d[1], dz = d[2], dw = d[3];
        wx = w[0], wy = w[1], wz = w[2], ww = w[3];
    }
    (void)dw;
    (void)ww;
    __m128 rest = _mm_loadu_ps(&springs[0]->restLength);
    __m128 damping = _mm_loadu_ps(&springs[1]->restLength);
    __m128 stiffness = _mm_loadu_ps(&springs[2]->restLength);
    __m128 pre = _mm_loadu_ps(&springs[3]->restLength);
    // Rows: rest length, damping, spring constant, pre-tension.
    _MM_TRANSPOSE4_PS(rest, damping, stiffness, pre);
    (void)pre;

    // ((dx^2 + dy^2) + dz^2) in double, as the norm sums it.
    const Wide x = Widen(dx);
    const Wide y = Widen(dy);
    const Wide z = Widen(dz);
    const __m128 length = Narrow(Sqrt(Add(Add(Multiply(x, x), Multiply(y, y)), Multiply(z, z))));
    const __m128 magnitude =
        Narrow(Multiply(Subtract(Widen(rest), Widen(length)), Widen(stiffness)));
    // Coincident ends: no direction, no force.
    const __m128 degenerate = _mm_cmpeq_ps(length, _mm_setzero_ps());
    const auto component = [&](__m128 dc, __m128 wc) {
        const __m128 u = _mm_div_ps(dc, length);
        const __m128 w = _mm_mul_ps(_mm_mul_ps(wc, u), u);
        const __m128 force = _mm_sub_ps(_mm_mul_ps(u, magnitude), _mm_mul_ps(w, damping));
        return _mm_andnot_ps(degenerate, force);
    };
    __m128 fx = component(dx, wx);
    __m128 fy = component(dy, wy);
    __m128 fz = component(dz, wz);
    __m128 fm = magnitude;
    // Per spring: force x, y, z and the magnitude in element 3.
    _MM_TRANSPOSE4_PS(fx, fy, fz, fm);
    _mm_storeu_ps(springs[0]->force, fx);
    _mm_storeu_ps(springs[1]->force, fy);
    _mm_storeu_ps(springs[2]->force, fz);
    _mm_storeu_ps(springs[3]->force, fm);
}

void Evaluate(const StepArrays& a, const std::int32_t* slots, std::int32_t count) {
    std::int32_t s = 0;
    for (; s + 4 <= count; s += 4) {
        EvaluateFour(a, slots + s);
    }
    for (; s < count; ++s) {
        EvaluateSpring(a, slots[s]);
    }
}

template <Attempt attempt, bool floor>
inline float UpdateOne(const StepArrays& a, std::int32_t n, float h, float floorHeight) {
    NodeMotion& now = a.motion[n];
    NodeMotion& saved = a.saved[n];
    const bool below = floor && now.position[1] < floorHeight;
    if (below) {
        now.position[1] = floorHeight;
    }
    if (attempt == Attempt::First) {
        _mm_store_ps(saved.position, _mm_load_ps(now.position));
        _mm_store_ps(saved.velocity, below ? _mm_setzero_ps() : _mm_load_ps(now.velocity));
    } else if (below) {
        _mm_store_ps(saved.velocity, _mm_setzero_ps());
    }
    if (a.fixed[n]) {
        return 0.0f;
    }
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const Topology& t = *a.topology;
    __m128 force = _mm_and_ps(_mm_load_ps(a.externalForce[n].v), xyz);
    const std::int32_t end = t.entryStart[static_cast<std::size_t>(n) + 1];
    for (std::int32_t e = t.entryStart[static_cast<std::size_t>(n)]; e < end; ++e) {
        const std::uint32_t entry = t.entry[static_cast<std::size_t>(e)];
        const __m128 springForce =
            _mm_and_ps(_mm_loadu_ps(a.Spring(Topology::SlotOf(entry)).force), xyz);
        // A product with -1.0, not a flip of the sign bit: a NaN keeps its sign as the rule's does.
        const __m128 sign = _mm_set1_ps(Topology::SignOf(entry));
        force = _mm_add_ps(force, _mm_mul_ps(springForce, sign));
    }
    // ((f0^2 + f1^2) + f2^2) in double.
    const __m128d low = _mm_cvtps_pd(force);
    const __m128d lowSquares = _mm_mul_pd(low, low);
    const __m128d high = _mm_cvtps_pd(_mm_movehl_ps(force, force));
    const __m128d sum = _mm_add_sd(_mm_add_sd(lowSquares, _mm_unpackhi_pd(lowSquares, lowSquares)),
                                   _mm_mul_sd(high, high));
    const float magnitude = static_cast<float>(_mm_cvtsd_f64(_mm_sqrt_sd(sum, sum)));
    const float change = magnitude - a.lastForceMagnitude[n];
    a.lastForceMagnitude[n] = magnitude;

    const float mass = a.mass[n];
    const __m128 acceleration =
        MassAccelerates(mass) ? _mm_div_ps(force, _mm_set1_ps(mass)) : _mm_setzero_ps();
    const __m128 step = _mm_set1_ps(h);
    // The position moves with the velocity from before this update.
    const __m128 position =
        _mm_add_ps(_mm_load_ps(saved.position), _mm_mul_ps(_mm_load_ps(now.velocity), step));
    const __m128 velocity = _mm_add_ps(_mm_load_ps(saved.velocity), _mm_mul_ps(acceleration, step));
    _mm_store_ps(a.totalForce[n].v, force);
    _mm_store_ps(a.acceleration[n].v, acceleration);
    _mm_store_ps(now.position, position);
    _mm_store_ps(now.velocity, velocity);
    return std::fabs(change);
}

template <Attempt attempt, bool floor>
float Update(const StepArrays& a, std::int32_t first, std::int32_t end, float h,
             float floorHeight) {
    float largest = 0.0f;
    for (std::int32_t n = first; n < end; ++n) {
        const float c = UpdateOne<attempt, floor>(a, n, h, floorHeight);
        if (c > largest) {
            largest = c;
        }
    }
    return largest;
}

} // namespace

const KernelTable kTable = {
    Evaluate,
    {{Update<Attempt::First, false>, Update<Attempt::First, true>},
     {Update<Attempt::Retry, false>, Update<Attempt::Retry, true>}},
};

} // namespace step::GELVORA_KERNELS_NAMESPACE
