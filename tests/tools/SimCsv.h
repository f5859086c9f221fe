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

// The data rows after the header; an empty vector when the header is wrong.
inline std::vector<CsvRow> ParseCsv(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    std::vector<CsvRow> rows;
    if (lines.empty() || lines[0] != "step,time,node,x,y,z,vx,vy,vz,fixed") {
        return rows;
    }
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::vector<std::string> fields = SplitFields(lines[at]);
        if (fields.size() != 10) {
            return {};
        }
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
