#pragma once

#include <string>

class CMesh;

// "FILE:LINE: error CODE: MESSAGE" for a mesh whose reading failed; control
// characters of the name are escaped.
std::string DescribeReadError(const std::string& fileName, const CMesh& mesh);
