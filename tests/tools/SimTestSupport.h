/*
 * Helpers that run the simulator inside the test process and keep its output for checking. RunSim
 * hands string streams to RunCommandLine, so a test can read the exit status and both outputs
 * afterwards. Lines and ReadWholeFile take that text, or files written by a run, apart.
 * ScratchDirectory supplies the paths such files go to.
 */
#pragma once

#include "tools/sim/options/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// One in-process run of gelvora-sim with captured streams.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The demonstrations find their meshes in the source tree's data folder.
inline SimRun RunSim(const std::vector<std::string>& args,
                     const RunEnvironment& environment = {false, GELVORA_SOURCE_DATA_DIR}) {
    std::ostringstream out;
    std::ostringstream err;
    SimRun run;
    run.status = RunCommandLine(args, out, err, environment);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final newline adds no empty entry: "a\nb\n" gives two lines, so a line count equals the
    // row count.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A fresh, empty directory for one test, removed afterwards.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 ("gelvora-sim-test-" + name + "-" + std::to_string(getpid()))) {
        // The process id keeps parallel test processes apart; leftovers under a reused id are
        // cleared first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDirectory() {
        // The error_code overload reports failure without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
