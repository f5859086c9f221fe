#pragma once

#include "meshfile/FileReason.h"

#include <QString>
#include <string>

// A reason from the Qt-free code (meshfile/FileReason.h) in the window's
// language: the code's sentence with its arguments, the line where reading
// stopped, and what it rests on. A reason without a code says `english`, the
// message the code wrote beside it.
QString ReasonText(const FileReason& reason, const std::string& english = {});
// The same after the name of the file it is about ("/tmp/a.vtu: ..."), when it names one.
QString ReasonWithFile(const FileReason& reason, const std::string& english = {});
