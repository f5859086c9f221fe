#pragma once

#include <iosfwd>

class CMesh;
struct BodyTable;

// --surface-out: every body's surface triangles as the world's surface has
// them now (network/surface: cut and torn faces left out, opened ones added),
// as a Wavefront OBJ: the nodes' positions as vertices (all of them, in index
// order, so vertex n + 1 is node n), then one group (g) per body in table
// order with its faces. Names are the bodies' with blanks as underscores.
void WriteSurfaceObj(std::ostream& out, CMesh& mesh, const BodyTable& bodies);
