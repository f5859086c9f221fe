/*
 * Turns a body request into a mesh that holds the world and the new body. One AddToWorld makes the
 * body from its source and passes it to the other, which places it, sets its values and fixed
 * flags and appends it. The body table is edited as a copy and handed back only at the end.
 */
#include "session/bodies/World.h"

#include "network/Mesh.h"
#include "network/Spring.h"
#include "session/bodies/AppendBody.h"

void ApplyBodyValues(CMesh& mesh, const BodyValues& values) {
    CNode* nodes = mesh.Nodes();
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = nodes[n];
        if (values.mass) {
            node.m_mass = *values.mass;
        }
        if (!values.springConstant && !values.damping) {
            continue;
        }
        // The walk moves the node's own m_springCursor and leaves it where CurrentSpring gives
        // null, so a caller's walk over the same node loses its place.
        for (node.m_springCursor = 0; CSpring* spring = node.CurrentSpring();
             ++node.m_springCursor) {
            if (values.springConstant) {
                spring->m_springConstant = *values.springConstant;
            }
            if (values.damping) {
                spring->m_damping = *values.damping;
            }
        }
    }
}

AddedBody AddToWorld(const CMesh* world, BodyTable& bodies, const BodyRequest& request,
                     std::uint64_t memoryLimit) {
    MadeBody made = MakeBody(request.source, request.parameters, request.import);
    if (!made.mesh) {
        AddedBody failed;
        failed.error = std::move(made.error);
        failed.why = std::move(made.why);
        failed.cancelled = made.cancelled;
        return failed;
    }
    return AddToWorld(world, bodies, request, std::move(made), memoryLimit);
}

AddedBody AddToWorld(const CMesh* world, BodyTable& bodies, const BodyRequest& request,
                     MadeBody made, std::uint64_t memoryLimit) {
    AddedBody added;
    // Use this reference only until made.mesh is moved into AppendBody below.
    CMesh& body = *made.mesh;
    PlaceBody(body, request.placement);
    if (request.aboveOthers && world != nullptr) {
        // Turned and scaled first: the height above the others is the placed body's.
        PlaceBody(body, AboveWorld(*world, body));
    }
    ApplyBodyValues(body, request.values);
    if (request.free) {
        for (std::int32_t n = 0; n < body.m_nodeCount; ++n) {
            body.Nodes()[n].m_fixed = false;
        }
    }
    // Runs after the release above, so a request with both flags ends with every node fixed.
    if (request.fixed) {
        for (std::int32_t n = 0; n < body.m_nodeCount; ++n) {
            body.Nodes()[n].m_fixed = true;
        }
    }
    const bool first = world == nullptr || world->m_nodeCount == 0;
    BodyEntry entry{request.name.empty() ? request.source.ShownName() : request.name, 0, 0,
                    request.fixed, request.source.Describe()};
    // A failed append returns before this copy is assigned back, which keeps the caller's table
    // unchanged.
    BodyTable table = bodies;
    AppendedWorld appended =
        AppendBody(world, std::move(made.mesh), table, std::move(entry), memoryLimit);
    if (!appended.mesh) {
        added.error = std::move(appended.error);
        added.why = std::move(appended.why);
        return added;
    }
    if (made.state && made.state->bodies.Several()) {
        // A saved world brings its own bodies, after those before it.
        const std::int32_t offset = table.bodies.back().firstNode;
        // The single entry just appended gives way to the saved parts, whose first nodes count
        // from their own mesh. With an offset of 100, parts at 0 and 40 become 100 and 140.
        table.bodies.pop_back();
        for (BodyEntry part : made.state->bodies.bodies) {
            part.firstNode += offset;
            table.bodies.push_back(std::move(part));
        }
    }
    bodies = std::move(table);
    added.mesh = std::move(appended.mesh);
    if (first) {
        added.textureFile = std::move(made.textureFile);
        added.state = std::move(made.state);
    }
    return added;
}
