#pragma once

#include "network/Mesh.h"
#include "session/bodies/BodySource.h"

#include <optional>
#include <utility>

// A body built before its command was submitted, off the world's lock (an
// import on the window's import thread, a scene, a runner's body): the
// command's first application takes it instead of building it again from
// the command's source. The journal keeps only the source, from which a
// replay builds the same body. Taken once, under the world's lock.
class CPrebuiltBody {
public:
    explicit CPrebuiltBody(MadeBody body) : m_body(std::move(body)) {}

    // The body, the first time; none after, or when it has no mesh.
    std::optional<MadeBody> Take() {
        if (!m_body || !m_body->mesh) {
            return std::nullopt;
        }
        std::optional<MadeBody> taken = std::move(m_body);
        m_body.reset();
        return taken;
    }

private:
    std::optional<MadeBody> m_body;
};
