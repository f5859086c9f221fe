/*
 * Pins the text for each mesh error code from 0 to Ok, and the fallback for numbers outside that
 * range.
 */
#include "meshfile/MeshError.h"

#include <gtest/gtest.h>
#include <string>

TEST(MeshErrorTest, MessagesOfAllCodes) {
    // The index is the code, so the order must follow the enum. With 13 entries Ok has to be 12; a
    // larger Ok would make the loop read past the end.
    const char* const expected[] = {"illegal filename",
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
                                    "ok"};
    for (int code = 0; code <= Ok; ++code) {
        EXPECT_EQ(std::string(MeshErrorMessage(code)), expected[code]) << code;
    }
    // Ties the named constant to its text, which the loop over plain numbers cannot do.
    EXPECT_EQ(std::string(MeshErrorMessage(IllegalNodeCount)), "illegal nr of nodes");
    EXPECT_EQ(std::string(MeshErrorMessage(-1)), "unknown error");
    EXPECT_EQ(std::string(MeshErrorMessage(13)), "unknown error");
}
