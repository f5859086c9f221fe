#pragma once

#include <string>

// The bitmap that a mesh-definition file's TEXTURE line names, resolved as
// the reader resolves it and made absolute, for a state saved from that
// mesh; empty when the file names none or cannot be read. Reads the file once more.
std::string MeshFileTextureName(const std::string& meshFileName);
