/*
 * Holds the stream check shared by the single-stream writers and the factories that pick a
 * concrete writer. Callers get the base type and need not know the formats' classes.
 */
#include "tools/sim/writers/StateWriter.h"

#include "tools/sim/writers/CsvWriter.h"
#include "tools/sim/writers/JsonWriter.h"
#include "tools/sim/writers/VtkWriter.h"

#include <ostream>

CStreamStateWriter::CStreamStateWriter(std::ostream& out, std::string name)
    : m_out(out), m_name(std::move(name)) {}

bool CStreamStateWriter::Check() {
    // A stream's error state persists until cleared, so one check after many writes catches a
    // failure in any of them.
    if (!m_out) {
        m_error = "cannot write " + m_name;
        return false;
    }
    return true;
}

std::unique_ptr<CStateWriter> MakeStreamWriter(OutputFormat format, std::ostream& out,
                                               std::string name) {
    switch (format) {
    case OutputFormat::Json:
        return std::make_unique<CJsonWriter>(out, std::move(name));
    case OutputFormat::Vtk:
        return std::make_unique<CVtkStreamWriter>(out, std::move(name));
    case OutputFormat::Csv:
        // CSV leaves the switch and is built by the final return, which also serves as the
        // fallback.
        break;
    }
    return std::make_unique<CCsvWriter>(out, std::move(name));
}

std::unique_ptr<CStateWriter> MakeVtkSeriesWriter(std::string pattern, COutputFiles& files) {
    return std::make_unique<CVtkSeriesWriter>(std::move(pattern), files);
}
