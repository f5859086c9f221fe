#pragma once

#include <functional>
#include <string>

// Where the mesh-file code tells the user something (for example "Failed to
// open DIB file %s."). The window shows a message box with the caption; with
// no handler installed the text goes to stderr.
using MessageHandler = std::function<void(const std::string& caption, const std::string& text)>;

void ReportMessage(const std::string& caption, const std::string& text);
// Installs a handler; an empty one restores the stderr default. Window thread only.
void InstallMessageHandler(MessageHandler handler);
