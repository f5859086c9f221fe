/*
 * Runs one pass of a body as a fixed sequence: the pull is written into the nodes' external
 * forces, the mesh is advanced with or without contact, overstretched springs are torn, and the
 * first non-finite node is reported. The mesh carries the state from stage to stage, so the order
 * matters: the pull has to be in place before the integrator reads the loads.
 */
#include "StepPass.h"

#include "network/Mesh.h"
#include "network/contact/ContactPass.h"
#include "network/cut/Tear.h"

#include <cmath>

namespace {
bool Finite(const CVectorView& v) {
    for (int axis = 0; axis < v.Count(); ++axis) {
        if (!std::isfinite(v[axis])) {
            return false;
        }
    }
    return true;
}
} // namespace

void ApplyPull(CMesh& mesh, const step::Pull& pull) {
    // A held node outside the mesh drops the whole pull, its region included.
    if (pull.node < 0 || pull.node >= mesh.m_nodeCount) {
        return;
    }
    CNode& node = mesh.Nodes()[pull.node];
    const CVectorView& p = node.m_position;
    const std::array<double, 3> force =
        step::PullForce(pull.stiffness, pull.target, {p[0], p[1], p[2]});
    node.m_externalForce.Set(static_cast<float>(force[0]), static_cast<float>(force[1]),
                             static_cast<float>(force[2]));
    if (!pull.region) {
        return;
    }
    // Each member's force depends on its own position only: any order gives the same bits.
    for (const step::PullMember& member : *pull.region) {
        // Unlike the held node, a member outside the mesh is skipped alone; the rest are still
        // pulled.
        if (member.node < 0 || member.node >= mesh.m_nodeCount) {
            continue;
        }
        CNode& taken = mesh.Nodes()[member.node];
        const CVectorView& q = taken.m_position;
        const std::array<double, 3> f =
            step::MemberForce(member, pull.stiffness, pull.target, {q[0], q[1], q[2]});
        taken.m_externalForce.Set(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                  static_cast<float>(f[2]));
    }
}

PassReport StepPass(CMesh& mesh, const StepRequest& request, const BodyTable& bodies) {
    PassReport report;
    if (request.pull) {
        ApplyPull(mesh, *request.pull);
    }
    if (request.contact) {
        contact::ContactReport contacts;
        report.step = contact::AdvanceWithContact(mesh, request, bodies, contacts);
        report.faceContacts = contacts.faceContacts;
        report.floorContacts = contacts.floorContacts;
    } else {
        report.step = mesh.Advance(request);
    }
    report.springsTorn = TearOverstretchedSprings(mesh, request.tearStrain);
    // Tearing moves no node: what the integrator's last update found holds.
    // A stage placed after the integrator that moves nodes must read them.
    if (const std::optional<std::int32_t> checked = report.step.checkedNonFinite) {
        // An engaged value means the integrator has already checked: -1 becomes an empty result,
        // so Stable() is true, while 7 reports node 7. Only a disengaged one costs the full scan
        // below.
        report.nonFiniteNode = *checked >= 0 ? std::optional<std::int32_t>(*checked) : std::nullopt;
    } else {
        report.nonFiniteNode = FirstNonFiniteNode(mesh);
    }
    return report;
}

std::optional<std::int32_t> FirstNonFiniteNode(const CMesh& mesh) {
    const CNode* nodes = mesh.Nodes();
    // Ascending order makes the result the lowest such index; a mesh without nodes gives nullopt.
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        if (!Finite(nodes[index].m_position) || !Finite(nodes[index].m_velocity)) {
            return index;
        }
    }
    return std::nullopt;
}
