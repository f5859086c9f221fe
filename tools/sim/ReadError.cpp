#include "ReadError.h"

#include "meshfile/PrintableText.h"
#include "network/Mesh.h"

std::string DescribeReadError(const std::string& fileName, const CMesh& mesh) {
    return EscapeControlCharacters(fileName) + ":" + std::to_string(mesh.m_errorLine) + ": error " +
           std::to_string(mesh.m_error) + ": " + mesh.ErrorMessage();
}
