/*
 * Formats mesh-reading and import failures as text that starts with the escaped file name and,
 * where known, the line.
 */
#include "ReadError.h"

#include "meshfile/PrintableText.h"
#include "meshfile/import/ImportedBody.h"
#include "network/Mesh.h"

std::string DescribeReadError(const std::string& fileName, const CMesh& mesh) {
    // Built once, because the optional reason repeats the same position on its own line.
    const std::string where =
        EscapeControlCharacters(fileName) + ":" + std::to_string(mesh.m_errorLine) + ": ";
    std::string text = where + "error " + std::to_string(mesh.m_error) + ": " + mesh.ErrorMessage();
    if (!mesh.m_errorReason.empty()) {
        text += "\n" + where + mesh.m_errorReason;
    }
    return text;
}

std::string DescribeImportError(const std::string& fileName, const ImportedBody& body) {
    const std::string line = body.errorLine > 0 ? ":" + std::to_string(body.errorLine) : "";
    return EscapeControlCharacters(fileName) + line +
           ": error: " + EscapeControlCharacters(body.error);
}
