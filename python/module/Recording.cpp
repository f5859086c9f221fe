/*
 * Feeds a state writer and an energy writer from a session, one pass late. Owe notes just a pass
 * number, Flush then writes the mesh as it stands at that moment, and Finish flushes, adds the
 * last state if needed and commits the files. Since no copy of the mesh is kept, Flush has to run
 * before the session's next pass or that pass's rows would show later positions.
 */
#include "python/module/Recording.h"

#include "network/Mesh.h"
#include "python/module/WorldErrors.h"
#include "session/Session.h"
#include "tools/sim/writers/EnergyWriter.h"

namespace pyworld {

namespace {

// A writer into the file at `path` among `files`, made by make(stream, name).
template <typename MakeWriter>
std::unique_ptr<CStateWriter> OpenFile(COutputFiles& files, const std::string& path,
                                       MakeWriter make) {
    std::string error;
    std::ostream* file = files.Create(path, error);
    if (file == nullptr) {
        throw WorldError(error);
    }
    return make(*file, path);
}

void Check(bool written, const CStateWriter& writer) {
    if (!written) {
        throw WorldError(writer.Error());
    }
}

} // namespace

// With `every` at 0 the starting state isn't owed, though its energy row is.
CRecording::CRecording(const SimOptions& options, const CSession& session, std::int64_t step)
    : m_every(options.every), m_owedStep(step), m_owedState(options.every > 0) {
    if (options.format == OutputFormat::Vtk && options.every > 0) {
        m_states = MakeVtkSeriesWriter(options.outPath, m_files);
    } else if (!options.outPath.empty()) {
        m_states = OpenFile(m_files, options.outPath, [&](std::ostream& file, std::string name) {
            return MakeStreamWriter(options.format, file, std::move(name));
        });
    }
    if (m_states) {
        m_states->SetBodies(session.Bodies());
    }
    if (!options.energyPath.empty()) {
        const float gravity = session.Parameters().gravity;
        const bool elastic = session.Mesh() != nullptr && session.Mesh()->Elastic() != nullptr;
        m_energy = OpenFile(m_files, options.energyPath, [&](std::ostream& file, std::string name) {
            return std::make_unique<CEnergyWriter>(file, std::move(name), gravity, elastic);
        });
    }
}

CRecording::~CRecording() = default; // uncommitted files go with m_files

void CRecording::Owe(std::int64_t step, bool stable) {
    // With m_every 10, pass 20 owes a state and pass 23 just an energy row. Testing m_every first
    // avoids a remainder by zero.
    m_owedStep = step;
    m_owedState = stable && m_every > 0 && step % m_every == 0;
}

void CRecording::Flush(const CSession& session) {
    if (!m_owedStep || m_finished) {
        return;
    }
    const std::int64_t step = *m_owedStep;
    const float time = session.SimulationTime();
    const CMesh& mesh = *session.Mesh();
    // Cleared before the writes, so a write that throws isn't repeated by the next Flush.
    m_owedStep.reset();
    if (m_energy) {
        Check(m_energy->Write(step, time, mesh), *m_energy);
    }
    if (m_owedState && m_states) {
        Check(m_states->Write(step, time, mesh), *m_states);
        m_lastWritten = step;
    }
    m_owedState = false;
}

void CRecording::Finish(const CSession& session, std::int64_t step,
                        const std::optional<SpringRemovals>& removals) {
    if (m_finished) {
        return;
    }
    Flush(session);
    // Set before the writes: if one throws, a later Finish returns at once and the files stay
    // uncommitted.
    m_finished = true;
    if (m_states) {
        if (removals) {
            m_states->ReportRemovals(*removals);
        }
        // With m_every 10, a run ending at pass 20 has its last state from Flush already; one
        // ending at 23 gets it here.
        if (m_lastWritten != step) {
            Check(m_states->Write(step, session.SimulationTime(), *session.Mesh()), *m_states);
        }
        Check(m_states->Finish(), *m_states);
    }
    if (m_energy) {
        Check(m_energy->Finish(), *m_energy);
    }
    if (std::string error; !m_files.Commit(error)) {
        throw WorldError(error);
    }
}

} // namespace pyworld
