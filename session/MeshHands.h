#pragma once

#include "network/step/Loads.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CMesh;

// The user's hands on the mesh: one node pulled towards a target point (its
// external force follows the target as the node moves), with a grab radius
// above 0 the nodes around it too (network/step/GrabRegion.h), and the fixed flag
// toggled on a node. The hands belong to one session, whose commands
// (StartPull, AimPull, EndPull, TogglePin) call them under its mesh lock.
class CMeshHands {
public:
    using Point3 = std::array<double, 3>;

    // Force per model unit between a pulled node and its target: a spring of
    // rest length 0.
    static constexpr double kPullStiffness = 1.0;

    // stiffness x (target - position).
    static Point3 PullForce(double stiffness, const Point3& target, const Point3& position);

    // Takes hold of `node` of `mesh` with the target at its position, and of
    // the region within `radius` (model units; 0: the node alone); false
    // (nothing held) when the node does not exist.
    bool StartPull(CMesh& mesh, int node, double radius = 0.0);
    // The node held on `mesh`, or none (nothing held, or the mesh was replaced).
    std::optional<int> PulledNode(const CMesh* mesh) const;
    // Moves the target and re-aims the force at once.
    void AimPull(CMesh& mesh, const Point3& target);
    // Aims the held node's force at the target from where the node is now.
    // Nothing when no node of `mesh` is held.
    void ApplyPull(CMesh& mesh) const;
    // The held pull as a load of the pass's loads stage, which aims it before
    // every pass (on a compared copy at the node of the same index); none
    // when no node of `mesh` is held.
    std::optional<step::Pull> PullLoad(const CMesh* mesh) const;
    // Lets go: the external forces of the node and its region go back to
    // their values before the pull. False when nothing was held.
    bool EndPull(CMesh* mesh);

    // Fixes or releases `node`; false when it does not exist.
    static bool TogglePin(CMesh& mesh, int node);

    // The hands as they are, for a world put back to an earlier state: a
    // pull held on `mesh` comes back held on the mesh given to Rebound (the
    // same body rebuilt), any other held pull on no mesh.
    CMeshHands Kept(const CMesh* mesh) const;
    CMeshHands Rebound(const CMesh* mesh) const;
    // Anything held, on any mesh.
    bool Holding() const { return m_pull.has_value(); }

private:
    struct HeldPull {
        const CMesh* mesh = nullptr; // the pull ends with this mesh
        int node = -1;
        std::array<float, 3> forceBefore{}; // external force before the pull
        Point3 target{};                    // model units
        // The nodes taken along (a grab radius above 0); null: none.
        std::shared_ptr<const std::vector<step::PullMember>> region;
    };
    bool Holds(const CMesh* mesh) const;

    std::optional<HeldPull> m_pull;
};
