/*
 * Copies from a mesh the values that drawing reads, so that a picture needs no further access to
 * the mesh. TakeBodyFrame refreshes the node values on every call, but spring ends and surface
 * faces only when the serial, count or version numbers stored in the frame no longer match.
 * MarkObstacles takes its node count from the frame's positions, so it has to run after
 * TakeBodyFrame.
 */
#include "session/frame/Frame.h"

#include "network/Mesh.h"
#include "network/Spring.h"

#include <algorithm>

namespace {

void CopySpringEnds(const CMesh& mesh, BodyFrame& frame) {
    const CNode* nodes = mesh.Nodes();
    const auto count = static_cast<std::ptrdiff_t>(frame.NodeCount());
    std::size_t attachments = 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        // A spring attached at both ends is counted twice, which is just the number of indices it
        // needs below; rest lengths need half of that.
        attachments += nodes[i].m_springs.size();
    }
    frame.springEnds.clear();
    frame.springEnds.reserve(attachments);
    frame.restLengths.clear();
    frame.restLengths.reserve(attachments / 2);
    // Node order, then attachment order: the order the lines had when they
    // were emitted from both ends, with the copy at the higher end left out.
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        for (const CSpring* spring : nodes[i].m_springs) {
            const CNode* other = spring->OtherEnd(&nodes[i]);
            // A spring between nodes 2 and 5 is taken at node 2 and skipped at node 5. The pair
            // still follows m_node1 and m_node2, so it may be stored as 5, 2.
            if (other == nullptr || other - nodes <= i) {
                continue;
            }
            frame.springEnds.push_back(static_cast<unsigned int>(spring->m_node1 - nodes));
            frame.springEnds.push_back(static_cast<unsigned int>(spring->m_node2 - nodes));
            frame.restLengths.push_back(spring->m_restLength);
        }
    }
}

} // namespace

void TakeBodyFrame(CMesh& mesh, BodyFrame& frame, bool surface, const BodyTable& bodies) {
    const CNode* nodes = mesh.Nodes();
    const auto count = static_cast<std::size_t>(nodes != nullptr ? mesh.m_nodeCount : 0);
    // Must be worked out before the lines below overwrite the serial and resize the positions,
    // from which NodeCount is derived.
    const bool sameSprings = frame.pictured && frame.mesh == mesh.Serial() &&
                             frame.NodeCount() == count && frame.topology == mesh.TopologyVersion();
    frame.mesh = mesh.Serial();
    frame.pictured = true;
    frame.positions.resize(3 * count);
    frame.totalForces.resize(3 * count);
    frame.externalForces.resize(3 * count);
    frame.fixed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CNode& node = nodes[i];
        std::copy_n(node.m_position.Data(), 3, &frame.positions[3 * i]);
        std::copy_n(node.m_totalForce.Data(), 3, &frame.totalForces[3 * i]);
        std::copy_n(node.m_externalForce.Data(), 3, &frame.externalForces[3 * i]);
        frame.fixed[i] = node.m_fixed ? 1 : 0;
    }
    if (!sameSprings) {
        frame.topology = mesh.TopologyVersion();
        CopySpringEnds(mesh, frame);
    }
    mesh.ElasticNodeStrains(frame.elementStrain);
    mesh.m_surface.NoteFirstSides(mesh); // done already for a mesh a session took
    frame.texture = mesh.m_texture;
    if (surface || frame.texture) {
        const SurfaceFaces& faces = mesh.m_surface.Faces(mesh, bodies);
        // The version is read after Faces has returned, so the number stored belongs to the faces
        // copied.
        if (mesh.m_surface.Version() != frame.surfaceVersion) {
            frame.surface = faces;
            frame.surfaceVersion = mesh.m_surface.Version();
        }
    }
}

void MarkObstacles(const BodyTable& bodies, BodyFrame& frame) {
    frame.obstacle.clear();
    const std::size_t count = frame.NodeCount();
    for (const BodyEntry& body : bodies.bodies) {
        if (!body.fixed || body.nodeCount <= 0) {
            continue;
        }
        // Only the first fixed body's resize adds zeros; for later ones the size already fits and
        // the marks made so far stay.
        frame.obstacle.resize(count, 0);
        const auto first = static_cast<std::size_t>(std::max(body.firstNode, 0));
        // With 10 nodes, a body of 5 starting at node 8 ends at min(13, 10) = 10, so nodes 8 and 9
        // are marked.
        const std::size_t end = std::min(first + static_cast<std::size_t>(body.nodeCount), count);
        for (std::size_t n = first; n < end; ++n) {
            frame.obstacle[n] = 1;
        }
    }
}
