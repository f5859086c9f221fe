/*
 * Turns a mesh or surface file into a body. The extension picks a reader, whose outcome passes
 * through FromVolume or FromSurface; these either build a body or carry the failure into one.
 * Finished then gives a late cancel the last word and hands the surface triangles to the mesh.
 * ImportBody starts from a file name and frees any bytes it loaded before the body is built, while
 * ImportBodyFromBytes takes the same route from memory the caller keeps. Failures are returned as
 * a body with `error` set.
 */
#include "Import.h"

#include "BodyBuilder.h"
#include "FileBytes.h"
#include "GmshMeshReader.h"
#include "IsolatedRead.h"
#include "SurfaceFill.h"
#include "SurfaceReader.h"
#include "TetGenReader.h"
#include "VtkReader.h"
#include "budget/MemoryBudget.h"
#include "meshfile/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <utility>

namespace {

// A dot counts only after the last slash: "parts/Gear.STL" gives "stl", but "run.d/gear" gives an
// empty string, as does a name without a dot.
std::string LowerExtension(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = fileName.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

ImportedBody Failed(const ReadFailure& failure, std::vector<std::string> notes = {}) {
    ImportedBody body;
    body.error = failure.message;
    body.errorLine = failure.line;
    body.notes = std::move(notes);
    return body;
}

ImportedBody FromVolume(ReadOutcome<VolumeMesh>&& read, const ImportSettings& settings) {
    if (read.failed) {
        return Failed(read.failure);
    }
    return BuildVolumeBody(read.mesh, settings);
}

// An open surface encloses no volume, so it turns off to BuildShellBody before FillSurface is
// reached. The reader's notes are kept even when reading or filling fails.
ImportedBody FromSurface(ReadOutcome<TriangleSurface>&& read, const ImportSettings& settings) {
    if (read.failed) {
        return Failed(read.failure, read.mesh.notes);
    }
    if (!IsClosedSurface(read.mesh)) {
        ImportedBody shell = BuildShellBody(read.mesh, settings);
        shell.notes.push_back("the surface is open: imported as a shell");
        return shell;
    }
    ReadOutcome<VolumeMesh> filled = FillSurface(read.mesh, settings);
    if (filled.failed) {
        return Failed(filled.failure, read.mesh.notes);
    }
    // The filled mesh comes with its own notes; the surface's go in front, so the list follows the
    // order of the steps.
    filled.mesh.notes.insert(filled.mesh.notes.begin(), read.mesh.notes.begin(),
                             read.mesh.notes.end());
    return BuildVolumeBody(filled.mesh, settings);
}

} // namespace

// An unknown or missing extension ends as MeshDefinition, which BodyFromBytes answers with an
// error.
ImportKind ImportKindOf(const std::string& fileName) {
    const std::string extension = LowerExtension(fileName);
    if (extension == "msh") {
        return ImportKind::GmshMesh;
    }
    if (extension == "vtk") {
        return ImportKind::Vtk;
    }
    if (extension == "node" || extension == "ele") {
        return ImportKind::TetGen;
    }
    if (extension == "stl" || extension == "obj" || extension == "ply" || extension == "off") {
        return ImportKind::Surface;
    }
    return ImportKind::MeshDefinition;
}

namespace {

// The volume mesh of a GmshMesh, Vtk or TetGen file's bytes.
ReadOutcome<VolumeMesh> ReadVolume(ImportKind kind, std::string_view bytes,
                                   const ImportSettings& settings, std::string_view partner) {
    switch (kind) {
    case ImportKind::GmshMesh:
        return ReadGmshMesh(bytes, settings.memoryLimit);
    case ImportKind::Vtk:
        return ReadVtkMesh(bytes, settings.memoryLimit);
    // Stands for TetGen, the one format that uses `partner`. Callers must pass a volume kind,
    // since any other would be parsed as TetGen here.
    default:
        return ReadTetGenMesh(bytes, partner, settings.memoryLimit);
    }
}

// The surface reader is given what RemainingMemoryBudget makes of the limit, whereas the volume
// readers get the setting itself.
ReadOutcome<TriangleSurface> ReadSurfaceBytes(std::string_view bytes, std::string_view extension,
                                              const ImportSettings& settings) {
    return ReadSurface(bytes, extension, 0, settings.cancel,
                       RemainingMemoryBudget(settings.memoryLimit));
}

ImportedBody BodyFromBytes(ImportKind kind, std::string_view bytes, std::string_view extension,
                           const ImportSettings& settings, std::string_view partner) {
    switch (kind) {
    case ImportKind::GmshMesh:
    case ImportKind::Vtk:
    case ImportKind::TetGen:
        return FromVolume(ReadVolume(kind, bytes, settings, partner), settings);
    case ImportKind::Surface:
        return FromSurface(ReadSurfaceBytes(bytes, extension, settings), settings);
    case ImportKind::MeshDefinition:
        break;
    }
    ImportedBody body;
    body.error = "a mesh-definition file is not imported";
    return body;
}

// The body's surface put into its mesh, unless the import was cancelled.
ImportedBody Finished(ImportedBody body, const ImportSettings& settings) {
    // A cancel that came while the body was built still wins: the caller gave up on it.
    if (settings.cancel != nullptr && settings.cancel->load()) {
        // A fresh body is returned, so the mesh just built is dropped with `body` and cannot reach
        // the caller beside the cancelled flag.
        ImportedBody cancelled;
        cancelled.cancelled = true;
        cancelled.error = kCancelledMessage;
        return cancelled;
    }
    // A failed import has no mesh and passes through with its error unchanged.
    if (body.mesh) {
        // The surface travels with the mesh, which the window draws it from.
        std::vector<std::int32_t>& triangles = body.mesh->m_surfaceTriangles;
        // The triangles are stored flat, three indices each: {0,1,2} and {0,2,3} become
        // 0,1,2,0,2,3, so two triangles reserve six entries.
        triangles.reserve(3 * body.surface.size());
        for (const auto& triangle : body.surface) {
            triangles.insert(triangles.end(), triangle.begin(), triangle.end());
        }
    }
    return body;
}

} // namespace

// No size limit is applied here; kMaxImportFileBytes is checked only in ImportBody.
ImportedBody ImportBodyFromBytes(ImportKind kind, std::string_view bytes,
                                 std::string_view extension, const ImportSettings& settings,
                                 std::string_view partner) {
    return Finished(BodyFromBytes(kind, bytes, extension, settings, partner), settings);
}

ImportedBody ImportBody(const std::string& fileName, const ImportSettings& settings) {
    const ImportKind kind = ImportKindOf(fileName);
    std::string error;
    ImportedBody failed;
    if (kind == ImportKind::Surface && LowerExtension(fileName) != "off") {
        // The helper maps the file itself: the program holds no copy of it.
        const FileHandle file = OpenRegularFile(fileName);
        // The size is asked of the open descriptor, not the name, so it belongs to the very file
        // that is read even if the name is replaced meanwhile.
        struct stat status {};
        if (!file || ::fstat(::fileno(file.get()), &status) != 0) {
            failed.error = "cannot open the file (" + WhyNotARegularFile(fileName) + ")";
            return failed;
        }
        // The shift turns bytes into MiB, so the message says 1024 MiB. ImportReason.cpp looks for
        // "is larger than" in it.
        if (std::uint64_t(status.st_size) > kMaxImportFileBytes) {
            failed.error =
                "the file is larger than " + std::to_string(kMaxImportFileBytes >> 20) + " MiB";
            return failed;
        }
        // `file` has to stay open during this call, which works on its descriptor.
        ReadOutcome<TriangleSurface> read = ReadSurfaceFile(
            ::fileno(file.get()), std::uint64_t(status.st_size), LowerExtension(fileName), 0,
            settings.cancel, RemainingMemoryBudget(settings.memoryLimit));
        return Finished(FromSurface(std::move(read), settings), settings);
    }
    std::optional<std::string> bytes = ReadFileBytes(fileName, kMaxImportFileBytes, error);
    if (!bytes) {
        failed.error = error;
        return failed;
    }
    // Ends in the refusal from BodyFromBytes, but only after the file was read, so an unreadable
    // file reports its reading error instead.
    if (kind == ImportKind::MeshDefinition) {
        return ImportBodyFromBytes(kind, *bytes, "", settings);
    }
    // The file's bytes go once they are read: the body is built from the mesh alone.
    if (kind == ImportKind::Surface) {
        // Only .off gets here, the other surface formats having returned above, hence the fixed
        // extension.
        ReadOutcome<TriangleSurface> read = ReadSurfaceBytes(*bytes, "off", settings);
        bytes.reset();
        return Finished(FromSurface(std::move(read), settings), settings);
    }
    std::optional<std::string> partner;
    if (kind == ImportKind::TetGen) {
        // Either file names the pair; the .node text comes first.
        const std::string partnerName = TetGenPartner(fileName);
        partner = ReadFileBytes(partnerName, kMaxImportFileBytes, error);
        if (!partner) {
            // The prefix matters: ImportReason.cpp tests for "TetGen partner" first, so a missing
            // partner isn't taken for trouble with the chosen file.
            failed.error = "the TetGen partner " + partnerName + ": " + error;
            return failed;
        }
        // For "body.ele", `bytes` holds the .ele text and `partner` the .node text; the swap gives
        // ReadVolume the order it needs.
        if (LowerExtension(fileName) != "node") {
            std::swap(bytes, partner);
        }
    }
    ReadOutcome<VolumeMesh> read =
        ReadVolume(kind, *bytes, settings, partner ? std::string_view(*partner) : "");
    // `read` must own its data by now, as a view into either text would dangle after these resets.
    bytes.reset();
    partner.reset();
    return Finished(FromVolume(std::move(read), settings), settings);
}
