#pragma once

#include <string>
#include <string_view>

// The text with every control character written as \xNN (two lower-case hex
// digits per byte), so that a name taken from a file cannot move the cursor,
// clear the screen or retitle a terminal when it is printed. Control
// characters are C0 (below 0x20), DEL and C1 (U+0080 to U+009F, as UTF-8);
// a byte that is not part of well-formed UTF-8 is escaped as well, since some
// terminals take a lone 0x9B for a C1 control. Other text stays as it is.
std::string EscapeControlCharacters(std::string_view text);
