#pragma once

#include "Blocks.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace integrate {

// The local/global method for mass-spring systems: per round, every spring's
// ideal difference d = L0 (x1 - x2) / |x1 - x2| at the current iterate
// (local), then one solve of the prefactored system per coordinate (global):
//   (M + h^2 L + h (C + drag I)) x = M (x_n + h v_n) + h^2 (J d + f_ext + f_damp)
//                                    + h drag x_n + h C x
// with L = sum k A A^T and C = sum c A A^T (A = e1 - e2) over the springs.
// The springs' element-wise damping f_damp (at the iterate) is split so that
// the isotropic bound C, which is never smaller, is implicit and the rest
// explicit in the round: the rounds converge for any h. Fixed nodes stay where
// they are and are moved to the right side. The factor is kept until the
// topology, a mass, a constant, the fixed set, h or the drag changes.
class ProjectiveSolver {
public:
    ProjectiveSolver();
    ~ProjectiveSolver();
    ProjectiveSolver(const ProjectiveSolver&) = delete;
    ProjectiveSolver& operator=(const ProjectiveSolver&) = delete;

    StepReport Step(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request);
    // Factorisations so far (the refactoring rule is tested through it).
    std::int64_t Factorisations() const { return m_factorisations; }

private:
    struct Factor;
    bool Current(const step::StepArrays& a, const StepRequest& r) const;
    bool Refactor(const step::StepArrays& a, const StepRequest& r);

    std::unique_ptr<Factor> m_factor;
    std::int64_t m_factorisations = 0;
    // What the factor was made from.
    std::vector<float> m_key;
    std::vector<std::int32_t> m_unknown; // by node: its row, or -1 when it does not move
    std::int32_t m_rows = 0;
    bool m_factorised = false;
};

} // namespace integrate
