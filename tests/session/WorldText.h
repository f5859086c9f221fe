#pragma once

#include "meshfile/state/StateFile.h"
#include "network/integrate/Integrator.h"
#include "session/Session.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

// The world as a state file holds it, a compared copy's too, the held pull
// and the passes run: what must come back bit for bit.
inline std::string StateText(const CSession& world) {
    const CSession::WorldState state = world.TakeWorldState();
    StateSettings settings;
    settings.parameters = state.parameters;
    settings.integrator = std::string(IntegratorName(state.parameters.integrator));
    settings.floorHeight = state.floorHeight;
    settings.time = state.time;
    settings.bodies = state.bodies;
    std::string text = FormatState(state.mesh, settings);
    if (const CMesh* copy = world.ComparedMesh()) {
        text += FormatState(TakeSnapshot(*copy), settings);
    }
    const std::optional<int> pulled = world.PulledNode();
    return text + "\npasses " + std::to_string(world.PassCount()) + " pulled " +
           std::to_string(pulled.value_or(-1));
}

// Whether two states are the same, telling the first line where they differ
// (a state's text runs to thousands of lines).
inline ::testing::AssertionResult SameState(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA || !moreE || lineA != lineE) {
            return ::testing::AssertionFailure()
                   << "line " << line << ": \"" << lineA << "\" instead of \"" << lineE << "\"";
        }
    }
}
