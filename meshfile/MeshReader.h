#pragma once

#include "meshfile/MeshError.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class CMatrix;
class CMesh;
class CVector;

// Reads a mesh-definition file into a CMesh: header, optional texture, node
// count, optional rotation, offset and factor, the node lines, the springs and
// the fixed nodes, in this order. A profile with a ROTATE line becomes a body
// of revolution of k segments. Reading never throws for bad input: it leaves a
// MeshError code in m_error and the line where it stopped in m_errorLine, and
// after any error the mesh holds no nodes.
//
// Where it knows why a line failed, it also leaves the reason in
// m_errorReason ("coordinate 'nan' is not a finite number"). A body that would
// not fit in the memory budget is refused at the line that would exceed it,
// before anything of that line is built; an allocation that fails anyway ends
// reading with the code of the line being read and the reason "out of memory".
//
// Line numbers count every physical line, blank and comment lines included; a
// line longer than the buffer counts once per buffer's worth. Only text that
// ends with a line break is read.
class CMeshReader {
public:
    // What every spring of the new mesh receives (model units; see CSpring).
    struct SpringConstants {
        float springConstant = 0.0f;
        float damping = 0.0f;
        float preTension = 0.0f;
    };
    // Serves a TEXTURE line: gets the mesh and the name as written in the file.
    using TextureLoader = std::function<void(CMesh& mesh, const std::string& name)>;

    // Largest segment count of a ROTATE line, and largest node count of the
    // finished body; both keep a file from sizing the node array without bound.
    static constexpr int kMaxSegments = 1000;
    static constexpr int kMaxRevolutionNodes = 100000;
    // Largest count of a NODES line.
    static constexpr int kMaxNodes = 9999;
    // Largest file read (256 MiB): reading stops with IllegalEndOfFile at the
    // line that goes past it, so endless input cannot keep the reader busy.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{256} * 1024 * 1024;

    CMeshReader(CMesh& mesh, const SpringConstants& constants, TextureLoader loadTexture);
    CMeshReader(const CMeshReader&) = delete;
    CMeshReader& operator=(const CMeshReader&) = delete;

    // The most memory the finished mesh may take (EstimateMeshBytes, the
    // surface quads and the texture image); the default is MemoryBudgetBytes.
    // A ROTATE line or a spring line that would need more is refused before
    // its nodes or springs are built, with a reason naming need and budget.
    void SetMemoryLimit(std::uint64_t bytes) { m_memoryLimit = bytes; }

    // Opens and reads the file; error 0 when it is not a regular file that can
    // be opened for reading (a FIFO, device or directory is never opened).
    // The file is closed before this returns.
    void ReadFile(const std::string& fileName);
    // Reads an open text stream to its end (the caller keeps and closes it).
    // Replaces the mesh's nodes and surface quads; the mesh's display-list
    // name and any loaded texture are left as they are.
    void Read(std::FILE* file);

    // The loader of ReadMeshFile: LoadTexture with the name resolved
    // by ResolveTextureName against the mesh file's folder.
    static TextureLoader TextureBesideMesh(const std::string& meshFileName);

private:
    static constexpr int kLineSize = 4096; // 4095 characters and the terminator

    // Sets the mesh up as an empty file mesh.
    void Begin();
    // Runs the states of the format; returns the MeshError code.
    int ReadStates();
    int ReadNodeLines(int nodeCount, const CVector& offset, float factor);
    void BuildRevolution(int nodeCount, int segments, const CMatrix& rotation);
    int ReadSprings(int nodeCount, int segments);
    int ReadFixList(int totalNodes);
    // True when `nodes`, `springs` and `quads` fit in m_memoryLimit with the
    // texture image; otherwise sets the reason "`what` needs about ..." and
    // returns false.
    bool Fits(std::uint64_t nodes, std::uint64_t springs, std::uint64_t quads, const char* what);
    // Why a value of a node line cannot be read: `what` at `text`, which
    // ends at one of `terminators` or a blank.
    void SetValueReason(const char* what, const char* text, const char* terminators);
    // Records the code and the reason; after an error the mesh keeps no nodes and no quads.
    void Finish(int code);

    // The next character of the file, counted against kMaxFileBytes; EOF at
    // the end of the file and, with m_notText set, at a NUL or past the limit.
    int NextChar();
    // Gives back the character NextChar just read.
    void PutBack(int c);
    // Reads one physical line of at most kLineSize - 1 characters into
    // m_line; false when the read met the end of the file first.
    bool ReadPhysicalLine();
    // The index of the first non-blank character of the next non-blank line,
    // or -1 at the end of the file. Adds 1 to m_errorLine before every read.
    int ReadLine();
    // ReadLine, then MatchKeyword: -1 at the end of the file, else 0 or 1.
    int ReadKeyword(const char* keyword);
    // 1 when the current line's first word is `keyword`, after moving the
    // line's text to the start of the buffer; 0 otherwise (the line stays).
    int MatchKeyword(const char* keyword);
    // True when nothing but blanks follows the first word of `text`.
    static bool ExpectLineEnd(const char* text);
    // The index of the first non-blank at or after `position`.
    static int SkipBlanks(const char* text, int position);
    // Ends the line at its first "//".
    static void StripComment(char* line);
    // The line's text from `position`, or its end when the line is shorter.
    const char* TextFrom(int position) const;

    CMesh& m_mesh;
    SpringConstants m_constants;
    TextureLoader m_loadTexture;
    std::FILE* m_file = nullptr; // not owned
    bool m_atEnd = false;        // the end of the file has been met
    bool m_notText = false;      // a NUL or kMaxFileBytes ended reading
    bool m_sawLineFeed = false;  // for the reason of a file whose lines end in CR alone
    bool m_sawLoneReturn = false;
    int m_firstByte = EOF; // for the byte-order mark of UTF-16
    std::int64_t m_bytesRead = 0;
    int m_lineCode = IllegalEndOfFile; // the code of the line being read, should memory run out
    std::string m_reason;
    std::uint64_t m_memoryLimit;
    int m_start = 0; // first non-blank of the current line
    char m_line[kLineSize] = {};
};

// Reads a mesh-definition file into a new mesh with CMeshReader, its springs
// given the three constants and its texture read beside the file. Never throws
// for bad input (std::bad_alloc only when the mesh itself cannot be made):
// m_error is Ok on success; otherwise the mesh holds no nodes and m_errorLine
// is the line at which reading stopped.
std::unique_ptr<CMesh> ReadMeshFile(const std::string& fileName, float springConstant,
                                    float damping, float preTension);
