#pragma once

#include "meshfile/import/MesherPipe.h"

// The Gmsh module's file name and its one entry (GmshModule.cpp), looked up
// by name after the helper loads the module.
inline constexpr const char* kGmshModuleName = "libgelvora-gmsh-fill.so";
inline constexpr const char* kGmshModuleEntry = "GelvoraFillWithGmsh";

using FillWithGmshEntry = void (*)(const SurfaceFillJob* job, ReadOutcome<VolumeMesh>* outcome);

extern "C" void GelvoraFillWithGmsh(const SurfaceFillJob* job,
                                    ReadOutcome<VolumeMesh>* outcome) noexcept;
