/*
 * Streams energy rows to a file that it owns. Open must come first, since it creates the file,
 * keeps the path for messages and writes the header; Write adds rows and Finish flushes them. Each
 * step ends in Check, which turns a failed stream into an error text.
 */
#include "EnergyLog.h"

#include "FloatFormat.h"
#include "network/Energy.h"

#include <cstdio>

namespace {

void AppendDouble(std::string& text, double value) {
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.9g", value);
    text.append(buffer, static_cast<std::size_t>(length));
}

} // namespace

bool CEnergyLog::Open(const std::string& path) {
    m_path = path;
    m_file.open(path, std::ios::binary | std::ios::trunc);
    if (!m_file) {
        m_error = "cannot create " + path;
        return false;
    }
    m_file << "step,time,kinetic,spring,total\n";
    return Check();
}

bool CEnergyLog::Write(std::int64_t step, float time, const MeshEnergy& energy) {
    std::string row = std::to_string(step) + ',';
    AppendFloat(row, time);
    for (double value : {energy.kinetic, energy.spring, energy.Total()}) {
        row += ',';
        AppendDouble(row, value);
    }
    row += '\n';
    m_file.write(row.data(), static_cast<std::streamsize>(row.size()));
    return Check();
}

bool CEnergyLog::Finish() {
    // Rows may still sit in the buffer, so a full disk may show only at this flush.
    m_file.flush();
    return Check();
}

bool CEnergyLog::Check() {
    if (!m_file) {
        m_error = "cannot write " + m_path;
        return false;
    }
    return true;
}
