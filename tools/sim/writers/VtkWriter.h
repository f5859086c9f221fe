#pragma once

#include "tools/sim/writers/PvdCollection.h"
#include "tools/sim/writers/StateWriter.h"

#include <cstdint>
#include <ostream>

class CMesh;

// One state as a legacy ASCII VTK POLYDATA file: node positions as POINTS,
// each spring once as a two-point LINES cell (omitted when there are none),
// velocities and fixed flags as point data.
void WriteVtkState(std::ostream& out, std::int64_t step, float time, const CMesh& mesh);

// The single state of a run without --every, into one stream.
class CVtkStreamWriter final : public CStreamStateWriter {
public:
    using CStreamStateWriter::CStreamStateWriter;
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;
};

// One file per state, named from a %d pattern, and the collection that lists them.
class CVtkSeriesWriter final : public CStateWriter {
public:
    CVtkSeriesWriter(std::string pattern, COutputFiles& files);
    bool Write(std::int64_t step, float time, const CMesh& mesh) override;
    bool Finish() override;

private:
    std::string m_pattern;
    COutputFiles& m_files;
    CPvdCollection m_collection;
};
