#pragma once

// Result codes of the mesh-file reader; 12 means success.
enum MeshError : int {
    IllegalFilename = 0,
    NoMeshDefinition = 1,
    NoNodeDefinition = 2,
    NoSpringDefinition = 3,
    EndOfLineExpected = 4,
    IllegalEndOfFile = 5,
    IllegalEndOfLine = 6,
    IllegalNodeCount = 7,
    IllegalNodeNumber = 8,
    IllegalSpring = 9,
    IllegalSegments = 10,
    IllegalAxis = 11,
    Ok = 12,
};

// The message of a code, exactly as the reader reports it; "unknown error" outside 0..12.
const char* MeshErrorMessage(int code);
