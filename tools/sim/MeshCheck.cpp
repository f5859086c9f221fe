/*
 * Loads each listed mesh file with default spring settings, printing node and spring counts for
 * readable ones and the reason for the others.
 */
#include "MeshCheck.h"

#include "ExitStatus.h"
#include "ReadError.h"
#include "SpringWalk.h"
#include "meshfile/PrintableText.h"
#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <ostream>

int CheckMeshFiles(std::span<const std::string> files, std::ostream& out, std::ostream& err) {
    const SimulationParameters defaults;
    bool allRead = true;
    for (const std::string& file : files) {
        const CMesh mesh(file, defaults.springConstant, defaults.damping, defaults.preTension);
        if (mesh.m_error == Ok) {
            out << EscapeControlCharacters(file) << ": ok, " << mesh.m_nodeCount << " nodes, "
                << CountSprings(mesh) << " springs\n";
        } else {
            // A failed file does not end the loop, so one run reports on them all.
            err << DescribeReadError(file, mesh) << '\n';
            allRead = false;
        }
    }
    out.flush();
    return allRead ? kExitOk : kExitFailure;
}
