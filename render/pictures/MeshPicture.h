#pragma once

#include "render/pictures/SurfacePicture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct BodyFrame;
struct RgbImage;

// The picture of a mesh's markers, springs and forces as OpenGL 1.1 client
// vertex arrays, drawn straight from them every frame, and its textured
// surface as a display list. Built from a frame the world handed out
// (session/frame/), never from the mesh: neither building nor drawing needs
// the world's lock. Window thread only, with the context current.
class CMeshPicture final {
public:
    CMeshPicture() = default;
    CMeshPicture(const CMeshPicture&) = delete;
    CMeshPicture& operator=(const CMeshPicture&) = delete;

    // Markers of half width nodeSize, node positions and force lines from the
    // frame, and for a textured body its bitmap (uploaded when it is a new
    // one) and the surface list compiled afresh. A frame of no picture
    // leaves nothing to draw.
    void BuildDisplayLists(const BodyFrame& frame, float nodeSize);
    // Deletes the surface list and forgets the uploaded bitmap; the context is current.
    void ReleaseGraphics();
    // The context died with every name in it: the next build makes them afresh.
    void ForgetGraphics();
    // A picture was built from a frame of a mesh (Mesh() is its serial).
    bool Pictured() const { return m_pictured; }
    std::uint64_t Mesh() const { return m_mesh; }
    // The frame it was built from had a bitmap.
    bool Textured() const { return m_textured; }

    // Markers, springs, total forces (red), external forces (green), in this
    // order, under the current transform; leaves no client array enabled.
    void Draw() const;
    // The textured surface's list, texturing on while it is drawn.
    void DrawTexturedSurface() const;
    // What stays above a drawn surface, with depth testing off: fixed markers,
    // total forces (red), external forces (green, the pull among them).
    void DrawOverlays() const;
    // The lit surface; with `net` the springs over it, the surface lying a
    // little behind its own springs.
    void DrawSurface(bool net) const;
    // On: springs are drawn in their strain colours (StrainColour.h) from the
    // positions of the last build, which must come first; off: in black. A
    // spring between two nodes of elastic elements shows the mean of their
    // element strains on the elements' scale.
    void RefreshStrain(bool on);
    // Whether the last build showed springs that are springs, and nodes of
    // elastic elements: which colour scales the strain colours use.
    bool HasSpringBody() const { return m_springBody; }
    bool HasElasticBody() const { return !m_elementStrain.empty(); }

    // The lit surface; refreshed only by RefreshSurface, for the views that
    // show it, its faces in their strain colours when `strain` is set. The
    // frame must hold the surface (asked for when it was taken).
    void RefreshSurface(const BodyFrame& frame, bool strain = false);
    const CSurfacePicture& Surface() const { return m_surface; }
    CSurfacePicture& Surface() { return m_surface; }

    // Springs in the picture (each once).
    std::size_t SpringCount() const { return m_springEnds.size() / 2; }
    // Their node index pairs, two per spring.
    const std::vector<unsigned int>& SpringEnds() const { return m_springEnds; }
    // Node positions of the last build, three per node: what the frame shows.
    const std::vector<float>& Positions() const { return m_positions; }
    std::size_t NodeCount() const { return m_positions.size() / 3; }

private:
    void CompileSurface(const BodyFrame& frame);
    // The strain spring s between a and b shows, on the springs' scale.
    double Strain(std::size_t spring, const float* a, const float* b) const;
    void SplitObstacleSprings(const BodyFrame& frame);

    bool m_pictured = false;
    bool m_textured = false;
    std::uint64_t m_mesh = 0;               // serial of the mesh pictured
    std::uint64_t m_topology = 0;           // of m_springEnds
    std::vector<unsigned int> m_springEnds; // node index pairs into m_positions
    std::vector<float> m_restLengths;       // one per pair
    // With obstacles: the springs of the other bodies (black) and of the
    // obstacles (grey) apart, and which pairs are an obstacle's; empty otherwise.
    std::vector<unsigned int> m_bodyEnds;
    std::vector<unsigned int> m_obstacleEnds;
    std::vector<std::uint8_t> m_obstacleSprings;
    std::vector<float> m_elementStrain;  // by node, from the frame (BodyFrame::elementStrain)
    bool m_springBody = false;           // a node of no element among the nodes
    std::vector<float> m_strainLines;    // both ends of each spring, when strain is shown
    std::vector<float> m_strainColours;  // a colour for each of those ends
    std::vector<float> m_positions;      // 3 per node
    std::vector<float> m_markers;        // 3 vertices of 3 per node
    std::vector<float> m_markerColours;  // 3 colours of 3 per node
    std::vector<float> m_fixedMarkers;   // the fixed nodes' markers alone
    std::vector<float> m_totalForces;    // tip, position: 6 per line, none for a zero force
    std::vector<float> m_externalForces; // the same for the external forces
    CSurfacePicture m_surface;
    // The textured surface: its list (0: none) and the bitmap uploaded into
    // the default texture object, kept so that a new bitmap is told from it.
    unsigned int m_textureList = 0;
    std::shared_ptr<const RgbImage> m_uploaded;
};
