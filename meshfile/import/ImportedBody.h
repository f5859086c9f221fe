#pragma once

#include "network/Mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A body made from an imported file: the mesh ready to step, its surface for
// drawing and what the import reports about it.
struct ImportedBody {
    std::unique_ptr<CMesh> mesh; // null when the import failed
    // Surface triangles by node index, counter-clockwise seen from outside
    // for a volume; the shell's own triangles for an open surface.
    std::vector<std::array<std::int32_t, 3>> surface;
    std::int64_t tetrahedra = 0; // 0 for a shell
    // The tetrahedra by node index, positive volume (empty for a shell): the
    // elements of the body when it is made of the elastic material.
    std::vector<std::array<std::int32_t, 4>> cells;
    std::int64_t springs = 0;
    double volume = 0.0;            // enclosed volume in the file's own units (0 for a shell)
    double density = 0.0;           // mass per unit volume in model units, as given or chosen
    double scale = 1.0;             // model units per file unit
    std::array<double, 3> centre{}; // file coordinates that became the origin
    bool shell = false;             // an open surface: triangle and bending springs
    std::vector<std::string> notes; // what was left out or changed, one sentence each
    std::string error;              // why there is no body; empty on success
    std::int64_t errorLine = 0;     // line of a text file where reading stopped; 0: none
    bool cancelled = false;         // ImportSettings::cancel stopped the import
};
