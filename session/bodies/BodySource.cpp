/*
 * Sorts files into kinds and turns a body's source into a mesh or a described failure. MakeBody
 * hands a lattice, a file or a saved state to its own maker, and each gives back a MadeBody whose
 * mesh is null when it failed, with the reason as text and as a FileReason for display. Files are
 * first split into imports and mesh definitions, since the two readers report failure differently.
 * The sorting by name or first sign stands apart from this: MakeBody goes by the source's kind,
 * not by BodyFileKind.
 */
#include "session/bodies/BodySource.h"

#include "budget/MemoryBudget.h"
#include "meshfile/MeshError.h"
#include "meshfile/MeshReader.h"
#include "meshfile/PrintableText.h"
#include "meshfile/import/Import.h"
#include "meshfile/import/ImportReason.h"
#include "meshfile/state/MeshTextureName.h"
#include "network/LatticeFromParameters.h"
#include "network/Mesh.h"
#include "network/MeshMemory.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

// The dot stays in the result, so "A.VTU" gives ".vtu" and a name without an extension gives an
// empty text.
std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold
    // for bytes above 127; hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

MadeBody MakeLattice(const std::array<std::int32_t, 3>& size, SimulationParameters p) {
    MadeBody made;
    p.sizeX = size[0];
    p.sizeY = size[1];
    p.sizeZ = size[2];
    // Each size is widened before multiplying: 2000x2000x2000 is 8,000,000,000 nodes, more than 32
    // bits hold. The estimate needs only counts, so nothing large is allocated before the budget
    // check.
    const std::uint64_t nodes =
        std::uint64_t(p.sizeX) * std::uint64_t(p.sizeY) * std::uint64_t(p.sizeZ);
    const std::uint64_t needed =
        EstimateMeshBytes(nodes, LatticeSpringCount(p.sizeX, p.sizeY, p.sizeZ, p.diagonalSprings));
    const std::uint64_t budget = MemoryBudgetBytes();
    if (needed > budget) {
        // Building it would end in "out of memory" or the kernel's hands.
        made.error = "lattice " + std::to_string(p.sizeX) + "x" + std::to_string(p.sizeY) + "x" +
                     std::to_string(p.sizeZ) + " " + DescribeMemoryShortage(needed, budget);
        made.reason = made.error;
        made.why =
            FileReason(ReasonCode::LatticeTooLarge,
                       {std::to_string(p.sizeX), std::to_string(p.sizeY), std::to_string(p.sizeZ),
                        std::to_string(needed), std::to_string(budget)});
        return made;
    }
    made.mesh = NewLatticeFrom(p);
    return made;
}

// An import takes only the material from `p`, and its cells are made elastic over the whole node
// range; a mesh definition takes the spring values. The importer signals failure with a null mesh,
// but the reader returns a mesh even then, so there m_error must be asked and the partly read mesh
// is dropped.
MadeBody MakeFromFile(const std::string& path, const SimulationParameters& p,
                      const ImportSettings& import) {
    MadeBody made;
    if (IsImportFile(path)) {
        ImportedBody body = ImportBody(path, import);
        if (!body.mesh) {
            made.error = DescribeImportError(path, body);
            made.reason = body.error;
            made.errorLine = body.errorLine;
            made.why = ImportFailureReason(body, path);
            made.cancelled = body.cancelled;
        }
        if (body.mesh && p.material == fem::MaterialKind::Elastic) {
            body.mesh->MakeElastic(body.cells, p.elastic, 0, body.mesh->m_nodeCount);
        }
        made.mesh = std::move(body.mesh);
        return made;
    }
    std::unique_ptr<CMesh> mesh = ReadMeshFile(path, p);
    if (mesh->m_error != Ok) {
        made.error = DescribeReadError(path, *mesh);
        made.reason = MeshErrorMessage(mesh->m_error);
        made.errorLine = mesh->m_errorLine;
        made.why = FileReason(ReasonCode::MeshDefinition, {std::to_string(mesh->m_error)});
        made.why.file = path;
        made.why.line = mesh->m_errorLine;
        return made;
    }
    made.mesh = std::move(mesh);
    made.textureFile = MeshFileTextureName(path);
    return made;
}

MadeBody MakeFromState(const std::string& path) {
    MadeBody made;
    LoadedState state = ReadStateFile(path);
    if (!state.mesh) {
        made.error = state.error;
        made.reason = state.error;
        made.why = state.why;
        return made;
    }
    made.mesh = std::move(state.mesh);
    // Copied before the settings are moved away in the next step.
    made.textureFile = state.settings.textureFile;
    made.state = std::move(state.settings);
    return made;
}

} // namespace

// The two fixed extensions are tested before the importer is asked, and whatever nobody claims
// counts as a mesh definition, so there is no "unknown" result.
BodyFileKind BodyFileKindOf(const std::string& path) {
    const std::string extension = LowerExtension(path);
    if (extension == ".json") {
        return BodyFileKind::Scene;
    }
    if (extension == ".vtu") {
        return BodyFileKind::State;
    }
    return IsImportFile(path) ? BodyFileKind::Import : BodyFileKind::MeshDefinition;
}

BodyFileKind BodyFileKindOfContent(const std::string& path) {
    const BodyFileKind named = BodyFileKindOf(path);
    if (named == BodyFileKind::Import) {
        return named;
    }
    std::ifstream file(path, std::ios::binary);
    char first = '\0';
    // Blanks and a UTF-8 byte order mark go before the first sign.
    for (int read = 0; read < 4096 && file.get(first); ++read) {
        const auto byte = static_cast<unsigned char>(first);
        if (std::isspace(byte) == 0 && byte != 0xEF && byte != 0xBB && byte != 0xBF) {
            break;
        }
        first = '\0';
    }
    // The stream has failed if the file could not be opened or ended before a sign was found, as
    // with an empty file or one of a few blanks; the name then decides. A sign that is the file's
    // very last byte still counts, as reading it succeeds.
    if (!file) {
        return named;
    }
    if (first == '<') {
        return BodyFileKind::State;
    }
    if (first == '{') {
        return BodyFileKind::Scene;
    }
    // After 4096 skipped bytes `first` is '\0' and the file ends up here too. A ".vtu" name
    // beginning with "#" becomes a mesh definition, while a ".json" name stays a scene.
    return named == BodyFileKind::Scene ? named : BodyFileKind::MeshDefinition;
}

std::string BodySource::Describe() const {
    switch (kind) {
    case Kind::Lattice:
        return "lattice " + std::to_string(latticeSize[0]) + " " + std::to_string(latticeSize[1]) +
               " " + std::to_string(latticeSize[2]);
    case Kind::File:
        return "file " + path;
    case Kind::State:
        return "state " + path;
    }
    // Reached only with a value outside the enumeration; MakeBody ends the same way, with neither
    // mesh nor error.
    return {};
}

std::string BodySource::ShownName() const {
    if (kind == Kind::Lattice) {
        return "Gitter " + std::to_string(latticeSize[0]) + "x" + std::to_string(latticeSize[1]) +
               "x" + std::to_string(latticeSize[2]);
    }
    return std::filesystem::path(path).filename().string();
}

MadeBody MakeBody(const BodySource& source, const SimulationParameters& parameters,
                  const ImportSettings& import) {
    switch (source.kind) {
    case BodySource::Kind::Lattice:
        return MakeLattice(source.latticeSize, parameters);
    case BodySource::Kind::File:
        return MakeFromFile(source.path, parameters, import);
    case BodySource::Kind::State:
        return MakeFromState(source.path);
    }
    return {};
}

std::unique_ptr<CMesh> ReadMeshFile(const std::string& path,
                                    const SimulationParameters& parameters) {
    return ReadMeshFile(path, parameters.springConstant, parameters.damping, parameters.preTension);
}

// Both lines repeat the same file and line prefix, so each can be read alone. The reader's reason
// is escaped like the name.
std::string DescribeReadError(const std::string& fileName, const CMesh& mesh) {
    const std::string where =
        EscapeControlCharacters(fileName) + ":" + std::to_string(mesh.m_errorLine) + ": ";
    std::string text =
        where + "error " + std::to_string(mesh.m_error) + ": " + MeshErrorMessage(mesh.m_error);
    if (!mesh.m_errorReason.empty()) {
        text += "\n" + where + EscapeControlCharacters(mesh.m_errorReason);
    }
    return text;
}

std::string DescribeImportError(const std::string& fileName, const ImportedBody& body) {
    const std::string line = body.errorLine > 0 ? ":" + std::to_string(body.errorLine) : "";
    return EscapeControlCharacters(fileName) + line +
           ": error: " + EscapeControlCharacters(body.error);
}
