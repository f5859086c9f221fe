#pragma once

#include <QString>
#include <string>

struct MadeBody;

// Why an import gave no body, in the window's language: the importer's own
// words (English, and where a library read from memory, with its name for
// the buffer instead of the file's) sorted into the reasons a user can act
// on, with the line where the reader stopped. Never empty.
QString ImportFailureReason(const MadeBody& body, const std::string& fileName);
