#pragma once

// Names of the arrays of a state file and the version of their layout. The
// per-node and per-spring names are those of the fields they hold.
namespace state_layout {

inline constexpr int kVersion = 1;

// Field data.
inline constexpr char kVersionArray[] = "GelvoraState"; // Int32: kVersion; marks a Gelvora state
inline constexpr char kTime[] = "TimeValue";            // Float32: simulated time (VTK's name)
inline constexpr char kIntegrator[] = "integrator";     // UInt8: the name's characters
inline constexpr char kFloorInForce[] = "floorInForce"; // UInt8: 0 or 1
inline constexpr char kFloorHeight[] = "floorHeight";   // Float32; 0 when there is no floor
inline constexpr char kIsLattice[] = "isLattice";       // UInt8: 0 or 1
inline constexpr char kLatticeSize[] = "latticeSize";   // Int32 x 3: m_sizeX, m_sizeY, m_sizeZ
inline constexpr char kTextureFile[] = "textureFile";   // UInt8: the name's characters; optional
inline constexpr char kQuadCorners[] = "quadCorners";   // Int32 x 4 node indices; optional
// The bodies of a world (BodyTable), written only when there is more than
// one, so that a state of one body stays as it was. One tuple per body, in
// node order; names and sources are the characters of each, every one ended
// by a line feed.
inline constexpr char kBodyFirstNode[] = "bodyFirstNode"; // Int32
inline constexpr char kBodyNodeCount[] = "bodyNodeCount"; // Int32
inline constexpr char kBodyFixed[] = "bodyFixed";         // UInt8: 0 or 1
inline constexpr char kBodyNames[] = "bodyNames";         // UInt8
inline constexpr char kBodySources[] = "bodySources";     // UInt8
// Int32 x 3: a lattice body's sizes (CMesh::m_latticeBodies), 0 0 0 for any
// other body; absent in older states, whose lattices kept triangles.
inline constexpr char kBodyLattice[] = "bodyLattice";
// Int32 x 3 node indices (m_surfaceTriangles); optional, absent for a
// lattice and a mesh-definition file (older states: with the bodies only).
inline constexpr char kSurfaceTriangles[] = "surfaceTriangles";
// UInt8, one per face: the sides each face of the surface had when first
// noted (MeshSnapshot::surfaceFirstSides); optional, with the triangles only.
inline constexpr char kSurfaceFirstSides[] = "surfaceFirstSides";
inline constexpr char kDiagonalSprings[] = "parameterDiagonalSprings"; // UInt8
inline constexpr char kSizes[] = "parameterSizes";                     // Int32 x 3
inline constexpr char kNodeMass[] = "parameterNodeMass";               // Float32 each below
inline constexpr char kSpringConstant[] = "parameterSpringConstant";
inline constexpr char kDamping[] = "parameterDamping";
inline constexpr char kPreTension[] = "parameterPreTension";
inline constexpr char kTimeIncrement[] = "parameterTimeIncrement";
inline constexpr char kNodeSize[] = "parameterNodeSize";
inline constexpr char kMinNodeForce[] = "parameterMinNodeForce";
inline constexpr char kGravity[] = "parameterGravity"; // Float32; absent in older states: 0
inline constexpr char kDrag[] = "parameterDrag";       // Float32; absent in older states: 0
// Float32, written only when finite; absent: springs never tear.
inline constexpr char kTearStrain[] = "parameterTearStrain";
// Float32 each, written only for a world with contact; absent: no contact.
inline constexpr char kContactFriction[] = "parameterContactFriction";
inline constexpr char kContactThickness[] = "parameterContactThickness";
// Float32, written only when above 0; absent: the lattice's default spacing.
inline constexpr char kLatticeSpacing[] = "parameterLatticeSpacing";
// The material lattices and imports are made of, written only when it is
// not the default (springs, with the default elastic values); absent: those.
inline constexpr char kMaterial[] = "parameterMaterial"; // UInt8: "springs" or "fem"
inline constexpr char kYoung[] = "parameterYoung";       // Float64 each below, SI units
inline constexpr char kPoisson[] = "parameterPoisson";
inline constexpr char kDensity[] = "parameterDensity";
inline constexpr char kMassDamping[] = "parameterMassDamping";
inline constexpr char kStiffnessDamping[] = "parameterStiffnessDamping";

// The elastic bodies' finite elements (network/fem/), written only when there
// are any; absent: every body is springs. One tuple per material or element.
// Float64 values are the shortest text that reads back to the same double.
// Float64 x 5: E (Pa), nu, rho (kg/m^3), mass damping (1/s), stiffness damping (s).
inline constexpr char kElasticMaterials[] = "elasticMaterials";
inline constexpr char kElementNodes[] = "elementNodes";       // Int32 x 4 node indices
inline constexpr char kElementMaterial[] = "elementMaterial"; // Int32: a tuple of elasticMaterials
inline constexpr char kElementRestInverse[] = "elementRestInverse"; // Float64 x 9, by rows, 1/m
inline constexpr char kElementVolume[] = "elementVolume";           // Float64: rest volume, m^3
inline constexpr char kElementRotation[] = "elementRotation";       // Float64 x 4: w x y z

// Points: the node positions. Point data, Float32 x 3 unless noted.
inline constexpr char kPosition[] = "position";
inline constexpr char kVelocity[] = "velocity";
inline constexpr char kSavedPosition[] = "savedPosition";
inline constexpr char kSavedVelocity[] = "savedVelocity";
inline constexpr char kExternalForce[] = "externalForce";
inline constexpr char kTotalForce[] = "totalForce";
inline constexpr char kAcceleration[] = "acceleration";
inline constexpr char kLastForceMagnitude[] = "lastForceMagnitude"; // Float32
inline constexpr char kMass[] = "mass";                             // Float32
inline constexpr char kFixed[] = "fixed";                           // UInt8
inline constexpr char kVisited[] = "visited";                       // UInt8

// Cells: one line (VTK type 3) per spring from its first end to its second,
// in an order that rebuilds every node's spring list. Cell data, Float32.
inline constexpr unsigned char kLineCell = 3;
inline constexpr char kRestLength[] = "restLength";
inline constexpr char kCellSpringConstant[] = "springConstant";
inline constexpr char kCellDamping[] = "damping";
inline constexpr char kCellPreTension[] = "preTension";
inline constexpr char kForceMagnitude[] = "forceMagnitude";
inline constexpr char kForce[] = "force"; // Float32 x 3: on the first end

} // namespace state_layout
