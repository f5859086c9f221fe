#pragma once

#include <mutex>
#include <string>

class CMesh;
struct SimulationParameters;

// What a demonstration needs of whoever holds the mesh: the window's view or
// the headless runner. All calls come from the host's own (window) thread.
//
// Locking: Mesh(), Parameters() and SimulationTime() are touched only while
// MeshMutex() is held. The other calls are made without it, since they may
// stop the worker, replace the mesh or repaint (which takes the lock itself).
class DemoHost {
public:
    virtual ~DemoHost() = default;

    // Stops the worker, replaces the mesh by a new lattice built from
    // Parameters(), sets the simulation time to 0 and requests a redraw.
    virtual void InitLattice() = 0;
    // Ends any propagation and returns once no worker exists.
    virtual void StopWorker() = 0;
    // Replaces the mesh by the one read from `path` with the current spring
    // constants. False when the file could not be opened at all (the mesh
    // stays as it was); a reader error still counts as opened.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Floor at height h (model units), unless a floor exists already.
    virtual void BuildFloorList(float h) = 0;
    virtual void DeleteFloorList() = 0;
    // Marks the picture for rebuilding and repaints at once.
    virtual void RequestRedraw() = 0;

    virtual std::mutex& MeshMutex() = 0;
    // The current mesh; null only when none could be created.
    virtual CMesh* Mesh() = 0;
    virtual SimulationParameters& Parameters() = 0;
    // Simulated time, s.
    virtual float& SimulationTime() = 0;
};
