#pragma once

#include "SimTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// One row of the runner's CSV output, numbers read back with strtof.
struct CsvRow {
    std::int64_t step = 0;
    float time = 0.0f;
    int node = 0;
    float values[6] = {}; // x, y, z, vx, vy, vz
    bool fixed = false;
};

inline std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// The fields of each line after `header`; empty when the first line is not
// `header` or a line has another number of fields than it.
inline std::vector<std::vector<std::string>> CsvRecords(const std::string& text,
                                                        const std::string& header) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines[0] != header) {
        return {};
    }
    const std::size_t fieldCount = SplitFields(header).size();
    std::vector<std::vector<std::string>> records;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        records.push_back(SplitFields(lines[at]));
        if (records.back().size() != fieldCount) {
            return {};
        }
    }
    return records;
}

// The data rows after the header; an empty vector when the header is wrong.
inline std::vector<CsvRow> ParseCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    for (const std::vector<std::string>& fields :
         CsvRecords(text, "step,time,node,x,y,z,vx,vy,vz,fixed")) {
        CsvRow row;
        row.step = std::stoll(fields[0]);
        row.time = std::strtof(fields[1].c_str(), nullptr);
        row.node = std::stoi(fields[2]);
        for (int i = 0; i < 6; ++i) {
            row.values[i] = std::strtof(fields[3 + i].c_str(), nullptr);
        }
        row.fixed = fields[9] == "1";
        rows.push_back(row);
    }
    return rows;
}
