#pragma once

#include "network/BodyTable.h"
#include "tools/sim/options/Options.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CMesh;
class COutputFiles;

// Springs removed during a run, by --cut and by tearing.
struct SpringRemovals {
    std::int64_t byCuts = 0;
    std::int64_t byTearing = 0;
};

// Streams the states of a run as they are computed; nothing is kept between
// states, so memory does not grow with the number of steps written.
class CStateWriter {
public:
    virtual ~CStateWriter() = default;
    // Writes one state (time in seconds); false when the output failed, Error() says why.
    virtual bool Write(std::int64_t step, float time, const CMesh& mesh) = 0;
    // Completes and flushes the output; false when the output failed.
    virtual bool Finish() = 0;
    // The removals to report in Finish, where the format has room for them.
    virtual void ReportRemovals(const SpringRemovals&) {}
    // The bodies of the mesh: with more than one, the formats that can name
    // each node's body do (CSV's body column, JSON's body field). Must outlive the writer.
    void SetBodies(const BodyTable& bodies) { m_bodies = bodies.Several() ? &bodies : nullptr; }
    const std::string& Error() const { return m_error; }

protected:
    std::string m_error;
    const BodyTable* m_bodies = nullptr; // null: one body, nothing to name
};

// A writer into one stream; `name` describes the stream in messages.
class CStreamStateWriter : public CStateWriter {
public:
    CStreamStateWriter(std::ostream& out, std::string name);

protected:
    // True while the stream is good; otherwise sets Error() and returns false.
    bool Check();

    std::ostream& m_out;
    std::string m_name;
};

// A writer of all states into one stream (CSV, JSON, or a single VTK file).
// `name` describes the stream in messages.
std::unique_ptr<CStateWriter> MakeStreamWriter(OutputFormat format, std::ostream& out,
                                               std::string name);
// One legacy VTK file per state, named by ExpandOutputPattern(pattern, step),
// each made among `files` (which must outlive the writer).
std::unique_ptr<CStateWriter> MakeVtkSeriesWriter(std::string pattern, COutputFiles& files);
