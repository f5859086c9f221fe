#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class COutputFiles;

// A ParaView collection (.pvd) beside a VTK series: it lists every state file
// with its simulated time, so the series opens with real time values.
//
// Its name comes from the series pattern: the file name without "%d", the
// extension and the separators left dangling ("run/state-%d.vtk" gives
// "run/state.pvd"). Entries name the state files relative to the collection,
// which sits in the same folder. Streamed: nothing is kept per state.
class CPvdCollection {
public:
    // The file is made among `files` (which must outlive the collection).
    CPvdCollection(const std::string& pattern, COutputFiles& files);
    // False when the file cannot be created or written; Error() says why.
    bool Add(const std::string& stateFile, float time);
    // Closes the collection; false when the output failed.
    bool Finish();
    const std::string& Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    bool Check();

    std::string m_path;
    COutputFiles& m_files;
    std::ostream* m_file = nullptr;
    bool m_opened = false;
    std::string m_error;
};

// The collection's path for a %d pattern.
std::string CollectionPathForPattern(const std::string& pattern);
