#pragma once

#include "HeadlessDemoHost.h"
#include "network/Mesh.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// A host that delegates to a headless one and records the order of the calls
// a demonstration makes, with the external force sum at each redraw.
class RecordingHost : public DemoHost {
public:
    void InitLattice() override {
        m_calls.push_back("InitLattice");
        m_inner.InitLattice();
    }
    void StopWorker() override { m_calls.push_back("StopWorker"); }
    bool OpenDocument(const std::string& path) override {
        m_calls.push_back("OpenDocument");
        return m_inner.OpenDocument(path);
    }
    void BuildFloorList(float h) override {
        m_calls.push_back("BuildFloorList");
        m_inner.BuildFloorList(h);
    }
    void DeleteFloorList() override {
        m_calls.push_back("DeleteFloorList");
        m_inner.DeleteFloorList();
    }
    void RequestRedraw() override {
        m_calls.push_back("RequestRedraw");
        m_forcedNodesAtRedraw.push_back(ForcedNodes());
    }
    CSession& Session() override { return m_inner.Session(); }
    CMesh* Mesh() { return m_inner.Mesh(); }

    // Number of nodes that carry a non-zero external force.
    int ForcedNodes() {
        int count = 0;
        for (int n = 0; n < Mesh()->m_nodeCount; ++n) {
            const CVector& f = Mesh()->Nodes()[n].m_externalForce;
            count += (f[0] != 0.0f || f[1] != 0.0f || f[2] != 0.0f) ? 1 : 0;
        }
        return count;
    }

    HeadlessDemoHost m_inner;
    std::vector<std::string> m_calls;
    std::vector<int> m_forcedNodesAtRedraw;
};

// Writes a mesh-definition file of `nodes` nodes in a chain along x, each
// joined to the next.
inline void WriteChainMesh(const std::filesystem::path& path, int nodes) {
    std::ofstream out(path);
    out << "MESH_DEFINITION\nNODES " << nodes << "\n";
    for (int n = 1; n <= nodes; ++n) {
        out << n << ":(" << 0.1 * n << ",0,0) 0.3\n";
    }
    out << "SPRINGS\n";
    for (int n = 1; n < nodes; ++n) {
        out << "(" << n << "," << n + 1 << ")\n";
    }
}

// A folder of its own under the system's temporary folder (the process id
// keeps parallel test processes apart), removed afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
