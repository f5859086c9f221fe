#pragma once

// Exit statuses of gelvora-sim.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,  // unreadable input or unwritable output
    kExitUsage = 2,    // bad command line; nothing was written
    kExitUnstable = 3, // a step produced a non-finite position or velocity
};
