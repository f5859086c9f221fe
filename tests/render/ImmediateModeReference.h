#pragma once

class CMesh;

// The mesh picture drawn the way it was first written: immediate mode, every
// spring emitted once from each of its ends, straight into the current frame
// buffer. The drawing in render/ must give the same pixels.
namespace reference {

// Clears, sets the camera transform and draws markers, springs, forces, the
// textured surface (texturing on around it only) and the floor list when
// floorList is not -1, then glFinish. Camera in degrees and model units.
void DrawFrame(CMesh& mesh, float nodeSize, int floorList, float distance, float angleY,
               float angleX, float angleZ, float shiftX, float shiftY, float scale);

} // namespace reference
