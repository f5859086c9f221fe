/*
 * Writes the XML index of a series of state files. The path is derived from the pattern at
 * construction, the first Add creates the file and writes the opening tags, each Add appends one
 * entry, and Finish writes the closing tags. Until Finish has run the XML is incomplete.
 */
#include "tools/sim/writers/PvdCollection.h"

#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/outputfiles/OutputPattern.h"
#include "tools/sim/writers/FloatFormat.h"

#include <filesystem>

namespace {

// An XML attribute value between double quotes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsSeparator(char c) {
    return c == '-' || c == '_' || c == '.' || c == ' ';
}

// The state file as seen from the collection's folder.
std::string RelativeTo(const std::string& collection, const std::string& stateFile) {
    // A collection path without a folder has an empty parent, and the state file's name then
    // serves as it is.
    const std::filesystem::path folder = std::filesystem::path(collection).parent_path();
    if (folder.empty()) {
        return stateFile;
    }
    // From "run/state.pvd", the file "run/state-5.vtk" becomes "state-5.vtk"; generic_string gives
    // forward slashes on every platform.
    return std::filesystem::path(stateFile).lexically_relative(folder).generic_string();
}

} // namespace

std::string CollectionPathForPattern(const std::string& pattern) {
    const std::filesystem::path path(pattern);
    const std::string name = path.filename().string();
    // The name without its extension (when the extension holds no %d) ...
    std::string stem = name;
    // "state-%d.vtk" is cut to "state-%d", while "run.%d" stays whole because its number follows
    // the dot. A name that merely starts with a dot, like ".vtk", is not emptied.
    if (const std::size_t dot = name.rfind('.');
        dot != std::string::npos && dot > 0 && name.find('%', dot) == std::string::npos) {
        stem = name.substr(0, dot);
    }
    // ... and without its step numbers.
    std::string base = ExpandOutputPattern(stem, "");
    // Removing the number from "state-%d" leaves "state-", which is trimmed here to "state"; the
    // loop below does the same at the front.
    while (!base.empty() && IsSeparator(base.back())) {
        base.pop_back();
    }
    std::size_t first = 0;
    while (first < base.size() && IsSeparator(base[first])) {
        ++first;
    }
    base.erase(0, first);
    // A pattern such as "%d.vtk" has nothing left, so the result is "series.pvd".
    if (base.empty()) {
        base = "series";
    }
    return (path.parent_path() / (base + ".pvd")).string();
}

CPvdCollection::CPvdCollection(const std::string& pattern, COutputFiles& files)
    : m_path(CollectionPathForPattern(pattern)), m_files(files) {}

bool CPvdCollection::Add(const std::string& stateFile, float time) {
    // Creating the file on first use means a run without states makes no collection.
    if (!m_opened) {
        m_opened = true;
        m_file = m_files.Create(m_path, m_error);
        if (m_file == nullptr) {
            return false;
        }
        *m_file << "<?xml version=\"1.0\"?>\n"
                   "<VTKFile type=\"Collection\" version=\"0.1\">\n"
                   "  <Collection>\n";
    }
    std::string entry = "    <DataSet timestep=\"";
    AppendFloat(entry, time);
    // The path is made relative first and escaped last, so the escapes never pass through path
    // handling.
    entry += "\" part=\"0\" file=\"" + Escaped(RelativeTo(m_path, stateFile)) + "\"/>\n";
    *m_file << entry;
    return Check();
}

bool CPvdCollection::Finish() {
    // No state was added, so there are no tags to close and this counts as success.
    if (!m_opened) {
        return true;
    }
    *m_file << "  </Collection>\n</VTKFile>\n";
    m_file->flush();
    return Check();
}

bool CPvdCollection::Check() {
    if (m_file == nullptr || !*m_file) {
        m_error = "cannot write " + m_path;
        return false;
    }
    return true;
}
