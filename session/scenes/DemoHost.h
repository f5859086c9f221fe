#pragma once

#include <string>

class CSession;

// What a demonstration needs of whoever holds the mesh: the window's view or
// the headless runner. All calls come from the host's own (window) thread.
//
// Changes: a demonstration changes the session's world through its commands
// (CSession::Submit) and reads it through the session's read calls; it takes
// no lock itself. The host's calls may stop the worker, replace the mesh or
// repaint.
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

    // The mesh, its parameters and the simulated time.
    virtual CSession& Session() = 0;
};
