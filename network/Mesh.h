#pragma once

#include "Node.h"
#include "RgbImage.h"
#include "integrate/StepRequest.h"
#include "surface/BodySurface.h"
#include "surface/LatticeFaces.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class MeshStorage;
class MeshStepper;
struct MeshEnergy;

// Destroys a node array made by CMesh::CreateNodes.
struct NodeArrayDelete {
    std::size_t count = 0;
    void operator()(CNode* nodes) const;
};
struct MeshStorageDelete {
    void operator()(MeshStorage* storage) const;
};
struct MeshStepperDelete {
    void operator()(MeshStepper* stepper) const;
};
namespace integrate {
class BodyIntegrator;
}
struct BodyIntegratorDelete {
    void operator()(integrate::BodyIntegrator* integrator) const;
};
namespace fem {
class ElasticElements;
struct Element;
struct Material;
} // namespace fem
struct ElasticElementsDelete {
    void operator()(fem::ElasticElements* elements) const;
};
namespace contact {
class ContactStage;
}
struct ContactStageDelete {
    void operator()(contact::ContactStage* stage) const;
};
namespace step {
class ThreadPool;
}

// The spring network as a whole: a generated lattice or a mesh read from a
// mesh-definition file.
//
// Threads: the mesh has no lock of its own. The window thread creates,
// rotates, re-parameterises, draws and destroys it; the worker steps it. The
// view keeps the two apart (one pass of the worker and each window-thread use
// exclude each other). Meshes are independent of each other: two meshes may
// step at the same time on two threads.
//
// The nodes' and springs' state lives in flat arrays owned by the mesh (see
// MeshStorage); the fields of CNode and CSpring are views of them. Between
// steps every field holds what the rules say, and whatever is written to them
// takes effect at the next step. Spring lists change only through ConnectTo,
// DetachSprings, BuildLattice and RemoveSprings; a node's vectors keep three elements; a
// spring never joins two meshes. A std::bad_alloc while building (creating
// nodes, joining them) leaves a mesh that can be destroyed cleanly.
//
// Every member is defined in network/ (the root and integrate/, cut/, step/);
// the readers (meshfile/) fill a mesh through its public fields. The mesh
// holds nothing of its picture: drawing reads a copy (session/frame/).
class CMesh {
    // State of m_nodes and their springs. Declared before m_nodes, so that it
    // outlives them when a constructor unwinds: a node's springs give their
    // records back to it as the node is destroyed.
    std::unique_ptr<MeshStorage, MeshStorageDelete> m_storage;

public:
    // A lattice of nx*ny*nz default nodes of the given mass; positions and
    // springs follow from BuildLattice. Any size below 1 gives an empty mesh.
    CMesh(int nx, int ny, int nz, float mass);
    // An empty mesh that is no lattice, for a reader to fill (ReadMeshFile in
    // meshfile/MeshReader.h reads a mesh-definition file into one).
    CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;
    ~CMesh(); // nothing derives from a mesh

    // Places the lattice nodes and creates the springs in the fixed order that
    // decides the results. Does nothing on a mesh read from a file. A
    // spacing above 0 places the nodes that far apart, centred as the
    // default, which spans -1 to 1 along the longest side.
    void BuildLattice(bool diagonal, float springConstant, float damping, float preTension,
                      float spacing = 0.0f);
    // Lattice: node i + (j + k*ny)*nx, null outside the lattice.
    // File mesh: node 0, or null when empty.
    CNode* LatticeNode(int i, int j, int k);
    // Every node gets the mass, every spring the three constants; rest lengths stay.
    void SetParameters(float mass, float springConstant, float damping, float preTension);
    // The same for the constants given only; the others keep each node's and
    // spring's own value (an imported body's masses and stiffnesses).
    void ChangeParameters(std::optional<float> mass, std::optional<float> springConstant,
                          std::optional<float> damping, std::optional<float> preTension);
    // Turns every position about the origin; angles in degrees (x, then z, then y).
    void Rotate(float ax, float ay, float az);

    // Makes a node array of `count` default nodes whose state lives in this
    // mesh's storage, replacing any earlier one. m_nodeCount is the caller's.
    void CreateNodes(std::int32_t count);

    // The spring pass with its visited-flag rule.
    void ComputeSpringForces();
    // One time step with up to three retries and step halving.
    void Step(float timeIncrement, float minNodeForce);
    // Step with the floor clamp on element 1 (y) of every node's position.
    void StepWithFloor(float timeIncrement, float minNodeForce, float floorHeight);
    // Threads of the time step: 0 chooses by the mesh's size; 1 steps on the
    // calling thread. Any choice gives the same results bit for bit.
    void SetStepThreads(int threads);
    int StepThreads() const { return m_stepThreads; }

    // Deletes the given springs of this mesh, keeping every other spring's
    // place in its ends' lists (network/cut/). Springs of other meshes and
    // repeats are skipped; returns how many were deleted. Linear in the
    // springs given and the lists of their ends. Throws std::bad_alloc
    // without changing anything when memory runs out.
    std::int64_t RemoveSprings(std::span<CSpring* const> springs);

    // One step of the chosen integrator with gravity and drag (network/integrate/).
    // The explicit one without them is exactly Step or StepWithFloor.
    StepReport Advance(const StepRequest& request);
    // What the other integrators keep between steps; null until one has stepped.
    const integrate::BodyIntegrator* IntegratorState() const;
    // What the contact stage keeps between passes (network/contact/); made on first use.
    contact::ContactStage& Contacts();
    const contact::ContactStage* ContactsIfAny() const { return m_contacts.get(); }
    // The threads of the step, for the stages around the integrator; null
    // when there is nothing to step.
    step::ThreadPool* StepPool();

    // The finite elements of the mesh's elastic bodies (network/fem/); null
    // while every body is springs. The springs at an elastic body's nodes
    // stay (drawing, picking and cutting follow them) but exert no force, and
    // its nodes' masses are the elements' lumped masses.
    fem::ElasticElements* Elastic() { return m_elastic.get(); }
    const fem::ElasticElements* Elastic() const { return m_elastic.get(); }
    // Makes nodes [firstNode, firstNode + nodeCount) a body of `material` on
    // `tetrahedra` (mesh node indices), their rest shape the current
    // positions; returns the elements made (network/fem/ElasticBody.cpp).
    std::int64_t MakeElastic(std::span<const std::array<std::int32_t, 4>> tetrahedra,
                             const fem::Material& material, std::int32_t firstNode,
                             std::int32_t nodeCount);
    // Removes the elements `remove` says true for (in element order) and
    // gives the nodes left their new lumped masses; returns how many went.
    std::int64_t RemoveElements(const std::function<bool(const fem::Element&)>& remove);
    // By node: the mean largest principal strain of its elements, NaN at a
    // node of none; empty while every body is springs.
    void ElasticNodeStrains(std::vector<float>& out) const;
    // Replaces the elements (null: none), as a copied state brings them.
    void SetElastic(std::unique_ptr<fem::ElasticElements, ElasticElementsDelete> elements);

    // Grows with every change of the nodes' spring lists and with every new
    // node array, never repeating a value: whatever shows the springs
    // rebuilds when it changes.
    std::uint64_t TopologyVersion() const;

    // Unique among the meshes of the process: a copy of a mesh's state
    // (a drawn frame) tells by it which mesh it shows.
    std::uint64_t Serial() const { return m_serial; }

    // Deletes every spring and node and the storage, springs first in one
    // sweep that allocates nothing (memory may have run out): no nodes are
    // left. Quads, surface triangles and the texture stay.
    void ReleaseNodes() noexcept;

    CNode* Nodes() { return m_nodes.get(); }
    const CNode* Nodes() const { return m_nodes.get(); }

    using NodeArray = std::unique_ptr<CNode[], NodeArrayDelete>;
    NodeArray m_nodes;                   // m_nodeCount nodes, allocated and destroyed as one array
    std::shared_ptr<RgbImage> m_texture; // null: no texture; shared with a drawn frame
    std::unique_ptr<std::int32_t[]> m_quadCorners; // four node indices per surface quad; null: none
    std::int32_t m_quadCount = 0;
    // Surface triangles of an imported body by node index, three per triangle,
    // counter-clockwise seen from outside; empty for lattices and mesh files.
    std::vector<std::int32_t> m_surfaceTriangles;
    // The lattices among the bodies of a world, in node order: each keeps its
    // six sides of quads. Empty for a mesh that is one body.
    std::vector<LatticeBody> m_latticeBodies;
    // The surface as the springs now make it (network/surface/): what the
    // picture draws and what --surface-out writes.
    CBodySurface m_surface;
    std::int32_t m_nodeCount = 0;
    std::int32_t m_sizeX = 0; // lattice sizes; meaningful for a lattice only
    std::int32_t m_sizeY = 0;
    std::int32_t m_sizeZ = 0;
    bool m_isLattice = false;
    // How reading the mesh's file ended: a code of meshfile/MeshError.h, its
    // Ok (kReadOk) for a mesh not read from a file.
    static constexpr std::int32_t kReadOk = 12;
    std::int32_t m_error = kReadOk;
    std::int32_t m_errorLine = 0; // line at which reading stopped
    std::string m_errorReason;    // why reading stopped, where the reader knows it; else empty

private:
    // Gives the elastic bodies' nodes their lumped masses and their springs
    // no force again (after SetParameters).
    void HoldElasticValues();
    // Deletes every spring of the array in time linear in their number.
    void ReleaseSprings() noexcept;
    MeshStepper& Stepper() const; // made on first use
    // The stepper with the tables of the current connections, or null when
    // there is nothing to step.
    MeshStepper* PreparedStepper() const;
    friend MeshEnergy ComputeEnergy(const CMesh& mesh, float gravity);
    std::unique_ptr<integrate::BodyIntegrator, BodyIntegratorDelete> m_integrator;
    std::unique_ptr<fem::ElasticElements, ElasticElementsDelete> m_elastic;
    std::unique_ptr<contact::ContactStage, ContactStageDelete> m_contacts;

    // Tables and threads of the time step; made on first use, also by the
    // readers of the tables (a cache: whoever uses the mesh excludes others).
    mutable std::unique_ptr<MeshStepper, MeshStepperDelete> m_stepper;
    int m_stepThreads = 0;
    // Added to the storage's version: each new storage starts past the last.
    std::uint64_t m_topologyVersionBase = 0;
    std::uint64_t m_serial = NextMeshSerial();
    static std::uint64_t NextMeshSerial();
};
