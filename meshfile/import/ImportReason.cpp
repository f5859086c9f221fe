/*
 * Sorts the error text of a failed import into a ReasonCode. ImportFailureReason starts with a
 * code chosen from the file name, lets the first phrase of kWords found in the error replace it,
 * then adds the line and file name. The phrases are tied to the importer's wording, so rewording a
 * message there can change the reason given here.
 */
#include "meshfile/import/ImportReason.h"

#include "meshfile/import/Import.h"

#include <string_view>

namespace {

// `says` is matched anywhere in the error, case-sensitively. Row order decides between several
// matches: "TetGen partner a.ele: cannot open the file" gives TetGenPartner, not CannotOpen.
struct Words {
    std::string_view says; // part of the importer's words
    ReasonCode code;
};

// First match wins: the file's own troubles before its content's.
constexpr Words kWords[] = {
    {"TetGen partner", ReasonCode::TetGenPartner},
    {"cannot open the file", ReasonCode::CannotOpen},
    {"cannot read the file", ReasonCode::CannotRead},
    {"is larger than", ReasonCode::TooLarge},
    {"the file is empty", ReasonCode::EmptyFile},
    {"memory", ReasonCode::OutOfMemory},
    {"could not be read", ReasonCode::NotASurface},
    {"ends early", ReasonCode::EndsEarly},
    {"shorter than", ReasonCode::EndsEarly},
    {"expected $End", ReasonCode::EndsEarly},
    {"not finite", ReasonCode::NotFinite},
    {"names point", ReasonCode::NamesMissingPoint},
    {"names node", ReasonCode::NamesMissingNode},
    {"names a point", ReasonCode::NamesMissingPoint},
    {"no triangle", ReasonCode::NoTriangle},
    {"degenerate", ReasonCode::NoVolume},
    {"no tetrahedr", ReasonCode::NoTetrahedra},
    {"too many", ReasonCode::TooManyItems},
    {"budget", ReasonCode::OutOfMemory},
};

// Surface and MeshDefinition share NotASurface, so a name with an unknown extension gets it too.
ReasonCode ByKind(const std::string& fileName) {
    switch (ImportKindOf(fileName)) {
    case ImportKind::GmshMesh:
        return ReasonCode::NotGmsh;
    case ImportKind::Vtk:
        return ReasonCode::NotVtk;
    case ImportKind::TetGen:
        return ReasonCode::NotTetGen;
    case ImportKind::Surface:
    case ImportKind::MeshDefinition:
        break;
    }
    return ReasonCode::NotASurface;
}

} // namespace

FileReason ImportFailureReason(const ImportedBody& body, const std::string& fileName) {
    // This code stands when no phrase matches, as with an empty error.
    FileReason reason(ByKind(fileName));
    for (const Words& known : kWords) {
        if (body.error.find(known.says) != std::string::npos) {
            reason.code = known.code;
            break;
        }
    }
    reason.line = body.errorLine;
    return reason.OfFile(fileName);
}
