#pragma once

#include "meshfile/FileReason.h"
#include "meshfile/import/ImportedBody.h"

#include <string>

// Why an import of `fileName` gave no body, as a reason any language can say.
// The importer's words are sorted into the reasons a user can act on; the
// words come partly from libraries behind the import helper, whose messages
// carry no code, so they are told apart by what they say. A failure none of
// them names is told by what the file should have been.
FileReason ImportFailureReason(const ImportedBody& body, const std::string& fileName);
