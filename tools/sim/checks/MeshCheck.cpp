/*
 * Reads mesh files one after another and reports on each, as text or as one JSON object per line.
 * CheckOne splits by kind of file: imports go through ImportBody and carry volume, scale and
 * notes, the rest through ReadMeshFile with default spring values. Error messages go to `err` in
 * both forms, and CheckMeshFiles folds the results into one exit status.
 */
#include "tools/sim/checks/MeshCheck.h"

#include "meshfile/MeshReader.h"
#include "meshfile/PrintableText.h"
#include "meshfile/import/Import.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"
#include "session/bodies/BodySource.h"
#include "tools/sim/checks/ExitStatus.h"
#include "tools/sim/run/SpringWalk.h"

#include <cstdio>
#include <ostream>

namespace {

// A JSON string literal: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// "%.6g": the volume and the scale as a person reads them.
std::string Short(double value) {
    char text[32];
    // Six significant digits: 1234567.0 gives 1.23457e+06 and 0.5 gives 0.5.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// One file's report; false when it could not be read.
bool CheckOne(const std::string& file, const ImportSettings& import, bool json, std::ostream& out,
              std::ostream& err) {
    // For the text lines only; the JSON lines take the raw name, which JsonString escapes itself,
    // as escaping twice would alter it.
    const std::string name = EscapeControlCharacters(file);
    if (!IsImportFile(file)) {
        const SimulationParameters defaults;
        const std::unique_ptr<CMesh> read =
            ReadMeshFile(file, defaults.springConstant, defaults.damping, defaults.preTension);
        const CMesh& mesh = *read;
        if (mesh.m_error != Ok) {
            const std::string message = DescribeReadError(file, mesh);
            err << message << '\n';
            if (json) {
                out << "{\"file\":" << JsonString(file)
                    << ",\"ok\":false,\"error\":" << JsonString(MeshErrorMessage(mesh.m_error))
                    << ",\"line\":" << mesh.m_errorLine << "}\n";
            }
            return false;
        }
        if (json) {
            out << "{\"file\":" << JsonString(file) << ",\"ok\":true,\"nodes\":" << mesh.m_nodeCount
                << ",\"springs\":" << CountSprings(mesh) << "}\n";
        } else {
            out << name << ": ok, " << mesh.m_nodeCount << " nodes, " << CountSprings(mesh)
                << " springs\n";
        }
        return true;
    }
    const ImportedBody body = ImportBody(file, import);
    if (!body.mesh) {
        err << DescribeImportError(file, body) << '\n';
        if (json) {
            out << "{\"file\":" << JsonString(file)
                << ",\"ok\":false,\"error\":" << JsonString(body.error)
                << ",\"line\":" << body.errorLine << "}\n";
        }
        return false;
    }
    if (json) {
        out << "{\"file\":" << JsonString(file)
            << ",\"ok\":true,\"nodes\":" << body.mesh->m_nodeCount
            << ",\"springs\":" << body.springs << ",\"tetrahedra\":" << body.tetrahedra
            << ",\"surfaceTriangles\":" << body.surface.size()
            << ",\"volume\":" << Short(body.volume) << ",\"scale\":" << Short(body.scale)
            << ",\"density\":" << Short(body.density)
            << ",\"shell\":" << (body.shell ? "true" : "false") << ",\"notes\":[";
        // The comma goes before every note but the first, so no trailing comma breaks the JSON.
        for (std::size_t i = 0; i < body.notes.size(); ++i) {
            out << (i > 0 ? "," : "") << JsonString(body.notes[i]);
        }
        out << "]}\n";
        return true;
    }
    // Density and shell appear only in the JSON form.
    out << name << ": ok, " << body.mesh->m_nodeCount << " nodes, " << body.springs << " springs, "
        << body.tetrahedra << " tetrahedra, " << body.surface.size()
        << " surface triangles, volume " << Short(body.volume) << ", scale " << Short(body.scale)
        << '\n';
    // Notes go to `err`, which keeps `out` at no more than one line per file.
    for (const std::string& note : body.notes) {
        err << name << ": note: " << EscapeControlCharacters(note) << '\n';
    }
    return true;
}

} // namespace

int CheckMeshFiles(std::span<const std::string> files, std::ostream& out, std::ostream& err) {
    // Import files are accepted here as well, with default settings and text output.
    return CheckMeshFiles(files, ImportSettings{}, false, out, err);
}

int CheckMeshFiles(std::span<const std::string> files, const ImportSettings& import, bool json,
                   std::ostream& out, std::ostream& err) {
    bool allRead = true;
    for (const std::string& file : files) {
        // CheckOne stands left of &&, so it runs for the remaining files even after one has
        // failed.
        allRead = CheckOne(file, import, json, out, err) && allRead;
    }
    out.flush();
    return allRead ? kExitOk : kExitFailure;
}
