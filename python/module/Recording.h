#pragma once

#include "tools/sim/options/Options.h"
#include "tools/sim/outputfiles/OutputFiles.h"
#include "tools/sim/writers/StateWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CSession;

namespace pyworld {

// A run's output files as the runner writes them (tools/sim/writers): the
// states every `every` passes (0: only the last) and the energy rows after
// every pass, each file under a temporary name until Finish commits it.
//
// The rows of a pass are owed until the next pass starts or the recording
// finishes, so that what is done between passes (a cut after step N) shows
// in the rows of step N, as the runner writes them after its cuts.
class CRecording {
public:
    // Opens the files of the runner's --out (empty: no states), --format,
    // --every and --energy (empty: none), checked already; the world's state
    // at pass `step` is owed. Throws WorldError ("cannot create PATH").
    CRecording(const SimOptions& options, const CSession& session, std::int64_t step);
    CRecording(const CRecording&) = delete;
    CRecording& operator=(const CRecording&) = delete;
    ~CRecording();

    // Pass `step` ran; `stable` false: it left a node non-finite, and only
    // its energy row is written.
    void Owe(std::int64_t step, bool stable);
    // Writes what is owed, of the session's mesh at its time. Throws WorldError.
    void Flush(const CSession& session);
    // Writes what is owed, the last state (with the removals where the format
    // has room for them) and commits the files. Throws WorldError. Once only:
    // later calls do nothing.
    void Finish(const CSession& session, std::int64_t step,
                const std::optional<SpringRemovals>& removals);
    bool Finished() const { return m_finished; }

private:
    COutputFiles m_files;
    std::unique_ptr<CStateWriter> m_states;
    std::unique_ptr<CStateWriter> m_energy;
    std::int64_t m_every = 0;
    std::int64_t m_lastWritten = -1;
    std::optional<std::int64_t> m_owedStep;
    bool m_owedState = false;
    bool m_finished = false;
};

} // namespace pyworld
