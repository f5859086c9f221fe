#pragma once

#include "Blocks.h"
#include "ProjectiveSystem.h"
#include "StepRequest.h"
#include "network/step/Kernels.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fem {
class ElasticElements;
}

namespace integrate {

// The local/global method for mass-spring systems: per round, every spring's
// ideal difference d = L0 (x1 - x2) / |x1 - x2| at the current iterate
// (local), then one solve of the global system for the three coordinates
// (ProjectiveSystem.h), started from the iterate:
//   (M + h^2 L + h (C + drag I)) x = M (x_n + h v_n) + h^2 (J d + f_ext + f_damp)
//                                    + h drag x_n + h C x
// with L = sum k A A^T and C = sum c A A^T (A = e1 - e2) over the springs.
// The springs' element-wise damping f_damp (at the iterate) is split so that
// the isotropic bound C, which is never smaller, is implicit and the rest
// explicit in the round: the rounds converge for any h. Fixed nodes stay where
// they are and are moved to the right side.
//
// Elastic elements join with their strain constraints (the tetrahedral
// strain of projective dynamics, ElasticElements::ProjectConstraints): per
// round each element's target T near F, and W G^T G of each element in L, so
// that a converged step is the implicit step of the corotational material.
// Their stiffness damping is split as the springs' is, with the bound
// beta W G^T G implicit; their mass damping alpha m is implicit as the drag is.
// The floor holds their nodes within the rounds: a node that reaches it is
// held there in y (the y solve leaves it out) until the floor would have to
// pull it, so a body rests on the floor as the implicit step's does.
//
// The system is kept until the topology, a mass, a constant, the fixed set,
// h, the drag or the elements change.
class ProjectiveSolver {
public:
    StepReport Step(Blocks& blocks, const step::StepArrays& arrays, const StepRequest& request,
                    fem::ElasticElements* elastic = nullptr);
    // Systems prepared so far (the rule of when to prepare is tested through it).
    std::int64_t Preparations() const { return m_preparations; }

private:
    using D3 = ProjectiveSystem::D3;

    ProjectiveSystem m_system;
    std::int64_t m_preparations = 0;
    // What the system was prepared from, as bits.
    std::vector<std::uint32_t> m_key;
    std::vector<std::uint32_t> m_nextKey; // this step's, in a kept buffer
    bool m_positive = false;              // whether the system is positive definite
    // By node (ProjectiveSystem::Extent): the start of the step, the
    // iterate, the fixed part of the right side and the right side.
    std::vector<D3> m_start, m_iterate, m_base, m_rhs;
    // By record: k L0 u + f_damp, its pull on the first end at the iterate.
    std::vector<D3> m_spring;
    std::vector<D3> m_velocity; // by node: the iterate's velocity, for the elements
    // By node: 1 where an element node's y is held on the floor this round.
    std::vector<std::uint8_t> m_heldY;
};

} // namespace integrate
