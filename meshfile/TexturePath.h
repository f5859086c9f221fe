#pragma once

#include <string>

// The file a TEXTURE line refers to. A relative name is taken relative to the
// working directory; when no such file exists there, the same name beside the
// mesh file is used if that exists, so a mesh opened from another folder still
// finds its bitmap. Absolute names, and names found nowhere, come back
// unchanged (the loader then reports the name as written).
std::string ResolveTextureName(const std::string& name, const std::string& meshFileName);
