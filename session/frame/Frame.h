#pragma once

#include "network/BodyTable.h"
#include "network/RgbImage.h"
#include "network/fem/Material.h"
#include "network/integrate/Integrator.h"
#include "network/surface/BodySurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CMesh;

// Half width of a node marker, model units, until the user sets another
// ("Knotengröße"): a value of the drawing, not of the world.
inline constexpr float kDefaultNodeSize = 0.03f;

// What drawing reads of one mesh: copied from it under the world's lock when
// a picture is taken (CSession::TakeFrame), read afterwards without the lock.
// Arrays by node index.
struct BodyFrame {
    std::uint64_t mesh = 0;            // the mesh's serial (CMesh::Serial); 0: no mesh
    bool pictured = false;             // a picture of this mesh was taken; false: nothing to draw
    std::vector<float> positions;      // three per node
    std::vector<float> totalForces;    // three per node
    std::vector<float> externalForces; // three per node
    std::vector<std::uint8_t> fixed;   // 1 for a fixed node
    // 1 for a node of an obstacle (a body whose nodes are all fixed, drawn
    // grey); empty when the world has none.
    std::vector<std::uint8_t> obstacle;

    // Every spring once, from its end with the lower node index, as (first
    // end, second end): node order, then attachment order. Copied again only
    // when the mesh's topology or node count changed (topology below).
    std::vector<unsigned int> springEnds;
    std::vector<float> restLengths; // one per spring
    std::uint64_t topology = 0;     // the mesh's topology version the ends were copied at

    // The surface's faces (network/surface/), copied when their version
    // changed; taken when the request asks for them or the body is textured.
    SurfaceFaces surface;
    std::uint64_t surfaceVersion = 0; // 0: not taken
    // By node: the mean largest principal strain of an elastic body's
    // elements at the node, NaN at a node of no element; empty when every
    // body is springs (CMesh::ElasticNodeStrains).
    std::vector<float> elementStrain;
    // The surface bitmap; null: untextured.
    std::shared_ptr<const RgbImage> texture;

    std::size_t NodeCount() const { return positions.size() / 3; }
};

// What the frame asks of the world besides the bodies.
struct FrameRequest {
    int hoveredNode = -1;  // its position is taken with every frame
    bool pullLine = false; // the held pull's line over a textured body
    bool surface = false;  // the bodies' surfaces (shown, or in strain colours)
    bool comparedSurface = false;
};

// One frame as the world hands it out. The bodies are refreshed only when a
// picture is taken (the world was marked dirty); the rest with every frame.
struct WorldFrame {
    BodyFrame body;
    BodyFrame compared; // "Vergleichen": the copy; not pictured otherwise
    struct Comparison {
        Integrator integratorA = Integrator::Explicit;
        Integrator integratorB = Integrator::Implicit;
        bool stoppedA = false;
        bool stoppedB = false;
        float offset = 0.0f; // model units along +x at which the copy is drawn
        // Across materials: what each body is made of; none: the body's own.
        std::optional<std::array<fem::MaterialKind, 2>> materials;
    };
    std::optional<Comparison> comparison; // as of the last picture
    // Grows whenever the bodies above changed: a picture was taken, or a
    // mesh went that had been pictured.
    std::uint64_t serial = 0;
    std::int64_t passes = 0; // passes the world had run when the bodies were taken

    float time = 0.0f;                             // simulated seconds
    std::optional<std::array<float, 3>> highlight; // the hovered node's position
    // The held pull's line (tip, then node; model units), when asked for on a textured body.
    std::optional<std::array<float, 6>> pullLine;
};

// Copies what drawing needs of `mesh` into `frame`; the spring ends and the
// surface only when they changed. Caller holds the world's lock. (The
// visited flags are cleared by the session's command, which it records.)
// `bodies` are the mesh's bodies, each with a surface of its own.
void TakeBodyFrame(CMesh& mesh, BodyFrame& frame, bool surface, const BodyTable& bodies = {});
// Marks the nodes of the table's obstacles in frame.obstacle (left empty
// when there are none).
void MarkObstacles(const BodyTable& bodies, BodyFrame& frame);
