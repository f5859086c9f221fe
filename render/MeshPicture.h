#pragma once

#include "network/MeshPictureData.h"
#include "render/SurfacePicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMesh;

// The picture of a mesh's markers, springs and forces as OpenGL 1.1 client
// vertex arrays, drawn straight from them every frame.
//
// The spring index pairs are built again whenever the mesh's topology version
// (or its node count) is not the one they were built from. Each spring is
// listed once, from its end with the lower node index, as (first end, second
// end). Every other array is refreshed from the node data by Refresh, which
// runs under the mesh lock; Draw reads only these arrays, never the nodes, so
// it needs no lock.
class CMeshPicture final : public MeshPictureData {
public:
    // The picture kept with `mesh`, made empty on first use.
    static CMeshPicture& Of(CMesh& mesh);
    // The picture of `mesh` if it has one, else null.
    static const CMeshPicture* Find(const CMesh& mesh);

    // Markers of half width nodeSize, node positions and force lines from the
    // nodes; the index pairs too when the mesh's springs are not the ones they
    // were built from. Leaves every node's m_visited clear.
    void Refresh(CMesh& mesh, float nodeSize);
    // Markers, springs, total forces (red), external forces (green), in this
    // order, under the current transform; leaves no client array enabled.
    void Draw() const;
    // What stays above a drawn surface, with depth testing off: fixed markers,
    // total forces (red), external forces (green, the pull among them).
    void DrawOverlays() const;
    // The lit surface; with `net` the springs over it, the surface lying a
    // little behind its own springs.
    void DrawSurface(bool net) const;
    // On: springs are drawn in their strain colours (StrainColour.h) from the
    // positions of the last Refresh, which must come first; off: in black.
    void RefreshStrain(bool on);

    // The lit surface; refreshed only by RefreshSurface, for the views that
    // show it, its faces in their strain colours when `strain` is set.
    void RefreshSurface(CMesh& mesh, bool strain = false) { m_surface.Refresh(mesh, strain); }
    const CSurfacePicture& Surface() const { return m_surface; }
    CSurfacePicture& Surface() { return m_surface; }

    // Springs in the picture (each once).
    std::size_t SpringCount() const { return m_springEnds.size() / 2; }
    // Their node index pairs, two per spring.
    const std::vector<unsigned int>& SpringEnds() const { return m_springEnds; }
    // Node positions of the last Refresh, three per node: what the frame shows.
    const std::vector<float>& Positions() const { return m_positions; }
    std::size_t NodeCount() const { return m_positions.size() / 3; }

private:
    void BuildSpringEnds(const CMesh& mesh, int count);

    std::vector<unsigned int> m_springEnds; // node index pairs into m_positions
    std::vector<float> m_restLengths;       // one per pair
    std::vector<float> m_strainLines;       // both ends of each spring, when strain is shown
    std::vector<float> m_strainColours;     // a colour for each of those ends
    std::uint64_t m_topologyVersion = 0;    // the mesh's topology version when built
    int m_nodeCount = -1;                   // node count when the pairs were built
    std::vector<float> m_positions;         // 3 per node
    std::vector<float> m_markers;           // 3 vertices of 3 per node
    std::vector<float> m_markerColours;     // 3 colours of 3 per node
    std::vector<float> m_fixedMarkers;      // the fixed nodes' markers alone
    std::vector<float> m_totalForces;       // tip, position: 6 per line, none for a zero force
    std::vector<float> m_externalForces;    // the same for the external forces
    CSurfacePicture m_surface;
};
