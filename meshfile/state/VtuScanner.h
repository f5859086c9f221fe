#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One <DataArray> of a VTK XML file, as found: its text is not yet parsed.
struct VtuArray {
    std::string_view
        section; // the enclosing element: FieldData, PointData, CellData, Points, Cells
    std::string_view name;
    std::string_view type;
    std::string_view format;
    std::int64_t components = 1;
    std::int64_t tuples = -1; // NumberOfTuples; -1 when not given
    std::string_view content; // the text between the tags
};

// What the scanner found in a VTK XML file. Views into the scanned text.
struct VtuDocument {
    bool isVtkFile = false; // a <VTKFile> element was opened
    std::string_view type;  // its type attribute
    int pieces = 0;
    std::int64_t points = -1; // the piece's NumberOfPoints; -1 when not given
    std::int64_t cells = -1;
    std::vector<VtuArray> arrays;
    std::string error; // empty when the file is well formed as far as it was read
};

// Scans the elements of a VTK XML file: a small XML reader for what such a
// file holds (declarations, comments, elements with quoted attributes, text).
// Appended data and nesting deeper than a VTK file's are reported as errors;
// scanning takes time linear in the text's length.
VtuDocument ScanVtu(std::string_view text);
