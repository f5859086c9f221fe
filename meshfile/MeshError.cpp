/*
 * Turns a mesh reader's result code into fixed English text by using the code as a table index.
 */
#include "MeshError.h"

const char* MeshErrorMessage(int code) {
    static constexpr const char* kMessages[] = {
        "illegal filename",
        "no mesh definition",
        "no node definition",
        "no spring definition",
        "end of line expected",
        "illegal end of file",
        "illegal end of line",
        "illegal nr of nodes",
        "illegal node number",
        "illegal spring",
        "illegal segments",
        "illegal axis",
        "ok",
    };
    // Checks only the count: messages out of enum order still compile, so entry 4 must stay the
    // text for EndOfLineExpected.
    static_assert(sizeof(kMessages) / sizeof(kMessages[0]) == Ok + 1);
    if (code < 0 || code > Ok) {
        return "unknown error";
    }
    return kMessages[code];
}
