#pragma once

#include <QString>
#include <string_view>

// The string table. Each command string is a status prompt, a line feed
// and a tool tip; either part may be empty. Texts are UTF-8.

namespace res {

// Texts of the application itself (no command).
inline constexpr int IDS_THREAD_FAILED = 200;     // the worker thread could not be created
inline constexpr int IDS_LATTICE_NO_MEMORY = 201; // %1 %2 %3: the lattice sizes
inline constexpr int IDS_UNSTABLE = 202;          // the simulation has become unstable
inline constexpr int IDS_FILE_NO_MEMORY = 203;    // %1: the mesh file

// The text of string `id`; empty when the table has no such row.
std::string_view ResourceString(int id);
bool HasResourceString(int id);
// The status prompt: the text before the first line feed.
std::string_view PromptOf(int id);
// The tool tip: the text after the first line feed; empty without one.
std::string_view ToolTipOf(int id);
// Field `index` (0 to 6) of the document-type string 128: window title,
// document name, new-file type, filter name, extension, type id, description.
std::string_view DocumentTypeField(int index);

QString QtString(int id);
QString QtToolTip(int id);

} // namespace res
