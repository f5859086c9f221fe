#include "MeshSetup.h"

#include "ReadError.h"
#include "network/Mesh.h"

#include <cmath>

std::unique_ptr<CMesh> BuildMesh(const SimOptions& options, std::string& error) {
    const SimulationParameters& p = options.parameters;
    if (!options.meshPath.empty()) {
        auto mesh =
            std::make_unique<CMesh>(options.meshPath, p.springConstant, p.damping, p.preTension);
        if (mesh->m_error != Ok) {
            error = DescribeReadError(options.meshPath, *mesh);
            return nullptr;
        }
        if (options.massGiven) {
            mesh->SetParameters(p.nodeMass, p.springConstant, p.damping, p.preTension);
        }
        return mesh;
    }
    auto mesh = std::make_unique<CMesh>(p.sizeX, p.sizeY, p.sizeZ, p.nodeMass);
    mesh->BuildLattice(p.diagonalSprings, p.springConstant, p.damping, p.preTension);
    return mesh;
}

std::string CheckNodeIndices(const SimOptions& options, std::int32_t nodeCount) {
    const auto outOfRange = [&](const char* option, std::int64_t node) {
        return std::string(option) + ": node " + std::to_string(node) +
               " does not exist (the mesh has nodes 0 to " + std::to_string(nodeCount - 1) + ")";
    };
    for (const NodeForce& force : options.forces) {
        if (force.node < 0 || force.node >= nodeCount) {
            return outOfRange("--force", force.node);
        }
    }
    for (const std::int64_t node : options.fixedNodes) {
        if (node < 0 || node >= nodeCount) {
            return outOfRange("--fix", node);
        }
    }
    return {};
}

void ApplyLoads(const SimOptions& options, CMesh& mesh) {
    if (options.rotationDegrees) {
        const auto& [ax, ay, az] = *options.rotationDegrees;
        mesh.Rotate(ax, ay, az);
    }
    for (const NodeForce& force : options.forces) {
        mesh.Nodes()[force.node].m_externalForce.Set(force.x, force.y, force.z);
    }
    for (const std::int64_t node : options.fixedNodes) {
        mesh.Nodes()[node].m_fixed = true;
    }
}

std::optional<std::int32_t> FirstNonFiniteNode(const CMesh& mesh) {
    for (std::int32_t index = 0; index < mesh.m_nodeCount; ++index) {
        const CNode& node = mesh.Nodes()[index];
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(node.m_position[axis]) || !std::isfinite(node.m_velocity[axis])) {
                return index;
            }
        }
    }
    return std::nullopt;
}
