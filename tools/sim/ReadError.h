#pragma once

#include <string>

class CMesh;

// "FILE:LINE: error CODE: MESSAGE" for a mesh whose reading failed, and when
// the reader gave a reason, a second line "FILE:LINE: REASON" (no line break
// at the end); control characters of the name are escaped.
std::string DescribeReadError(const std::string& fileName, const CMesh& mesh);

struct ImportedBody;

// "FILE:LINE: error: MESSAGE" for an import that failed ("FILE: error: MESSAGE"
// when the failure has no line); control characters of the name are escaped.
std::string DescribeImportError(const std::string& fileName, const ImportedBody& body);
