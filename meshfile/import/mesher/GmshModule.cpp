// The fill's entry into the Gmsh module: the helper loads this module (and
// with it Gmsh's library and its many dependencies) only for a fill, so that
// reading a surface starts in milliseconds.
#include "GmshModule.h"

#include "GmshFill.h"

#include <new>

extern "C" void GelvoraFillWithGmsh(const SurfaceFillJob* job,
                                    ReadOutcome<VolumeMesh>* outcome) noexcept {
    try {
        *outcome = FillWithGmsh(job->surface, job->size, job->remesh);
    } catch (const std::bad_alloc&) {
        *outcome = {};
        outcome->failed = true;
        outcome->failure.message = "std::bad_alloc"; // the helper names its limit
    } catch (...) {
        *outcome = {};
        outcome->failed = true;
        outcome->failure.message = "Gmsh gave up on this surface";
    }
}
