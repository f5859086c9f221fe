/*
 * Runs the import helper as a separate process and turns the way it ends into a ReadOutcome.
 * RunInChildProcess puts the job into an in-memory file, has Spawn start the helper with that file
 * as its input and a pipe as its output, then loops: it gathers the answer while watching the
 * deadline, the cancel flag and the helper's memory. Once the pipe has closed, the loop waits for
 * the process itself to end. A stop decided here is reported before the exit status is looked at,
 * and the answer is unpacked after both have been checked.
 */
#include "IsolatedRead.h"

#include "MesherLocation.h"
#include "MesherPipe.h"
#include "budget/MemoryBudget.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How often a wait for the helper looks at the cancel flag, at the helper's
// resident memory, and whether an answered helper has ended.
constexpr int kCancelPollMs = 100;
// Also caps a single wait for more of the answer, so a silent helper is still measured about this
// often.
constexpr int kMemoryWatchMs = 50;
constexpr int kEndPollMs = 5;
// Below this the helper cannot even load its libraries.
constexpr std::uint64_t kLeastHelperBytes = std::uint64_t{32} << 20;

// Mesh appears only in the return type, so callers must name it. The mesh of the result stays
// empty.
template <typename Mesh> ReadOutcome<Mesh> Failure(const std::string& message) {
    ReadOutcome<Mesh> outcome;
    outcome.failed = true;
    outcome.failure.message = message;
    return outcome;
}

// A file descriptor closed with its owner.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() { Reset(); }
    // A copy would close the same number a second time, by when it may belong to another open
    // file.
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Storing -1 makes a second call and the destructor do nothing. RunInChildProcess also reads a
    // negative Get() on its reading end as the sign that the answer is over.
    void Reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

// Starts `path` with `input` on its standard input, `output` as its
// standard output and `data` (when not -1) as its descriptor 3, in a process
// group of its own, every signal at its default and none blocked (the
// parent's handlers, a sanitizer's or a fuzzer's, must not see the helper's
// end). Returns the pid, or -1.
pid_t Spawn(const std::string& path, std::string_view task, int input, int output, int data,
            std::uint64_t memoryLimit) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The duplicates lose the close-on-exec flag their sources carry, so they survive into the
    // helper while the sources do not. Descriptor 3 is filled last because the job or the pipe may
    // itself have number 3 here; by then it has already been copied to 0 or 1.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (data >= 0) {
        posix_spawn_file_actions_adddup2(&actions, data, kMesherDataDescriptor);
    }
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 means a new group numbered like the child's pid, which is what lets the caller end
    // the whole group with kill(-child).
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);
    // The task is a view that need not end in a null character, and the argument array wants
    // writable text. These strings own that text and must live until posix_spawn returns.
    std::string taskWord(task);
    std::string parent = std::to_string(::getpid());
    std::string limit = std::to_string(memoryLimit);
    char* arguments[] = {const_cast<char*>(path.c_str()), taskWord.data(), parent.data(),
                         limit.data(), nullptr};
    pid_t child = -1;
    // posix_spawn returns an error number instead of setting errno, and the pid is not to be
    // relied on after a failure, hence the reset to -1.
    if (::posix_spawn(&child, path.c_str(), &actions, &attributes, arguments, environ) != 0) {
        child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Why a run ended before the helper's answer was whole.
enum class EStop { None, TimedOut, Cancelled, OutOfMemory, TooLarge, OtherVersion, Overlong };

} // namespace

template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what, std::string_view task,
                                    const std::string& input, int timeoutSeconds,
                                    const std::atomic<bool>* cancel,
                                    const ChildRunOptions& options) {
    using Outcome = ReadOutcome<Mesh>;
    std::string missing;
    const std::string helper = FindMesher(missing);
    if (helper.empty()) {
        return Failure<Mesh>(missing);
    }
    // A limit of 0 from here on means unlimited: the least-size check, the memory watch and the
    // cap on the answer each treat it so.
    const std::uint64_t limit =
        options.memoryLimit != 0 ? options.memoryLimit : RemainingMemoryBudget();
    if (limit != 0 && limit < kLeastHelperBytes) {
        return Failure<Mesh>("no memory is left for " + what + ": the program holds " +
                             DescribeBytes(ResidentBytes()) + " of a memory budget of " +
                             DescribeBytes(MemoryBudgetBytes()));
    }
    // The whole job is stored before the helper starts, so the program never blocks writing input
    // while the helper blocks writing output.
    const CDescriptor job(::memfd_create("gelvora-import-job", MFD_CLOEXEC));
    const bool written = job.Get() >= 0 && (options.writeJob ? options.writeJob(job.Get())
                                                             : WriteAllBytes(job.Get(), input));
    // The helper's standard input shares this descriptor's file offset. Without the rewind it
    // would start at the end of the job and read nothing.
    if (!written || ::lseek(job.Get(), 0, SEEK_SET) != 0) {
        return Failure<Mesh>("cannot start " + what + " (no room for the job)");
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return Failure<Mesh>("cannot start " + what + " (no pipe)");
    }
    CDescriptor reading(fds[0]);
    CDescriptor writing(fds[1]);
    const pid_t child = Spawn(helper, task, job.Get(), writing.Get(), options.dataFd, limit);
    // The parent's copy of the writing end must go before the loop, or the pipe would stay open
    // after the helper closed its own and read would never report the end.
    writing.Reset();
    if (child < 0) {
        return Failure<Mesh>("cannot start " + what + " (" + helper + " did not start)");
    }
    // The answer is believed up to the length it announces, and that only
    // while it fits the helper's own limit: it cannot have held more.
    const std::uint64_t allowance = limit != 0 ? limit : std::numeric_limits<std::uint64_t>::max();
    // The largest value stands for "header not read yet". Until it is replaced no answer counts as
    // overlong, and an answer that ends before its header is whole fails the size comparison at
    // the end.
    std::uint64_t expected = std::numeric_limits<std::uint64_t>::max();
    std::uint32_t version = 0;
    std::uint64_t announced = 0;
    std::string bytes;
    EStop stop = EStop::None;
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + std::chrono::seconds(timeoutSeconds);
    auto nextWatch = now();
    bool ended = false;
    int status = 0;
    char buffer[65536];
    while (stop == EStop::None && !ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now()).count();
        // Leaving at 0 also keeps the timeouts below positive; poll takes a negative one as "wait
        // for ever".
        if (left <= 0) {
            stop = EStop::TimedOut;
            break;
        }
        if (cancel != nullptr && cancel->load()) {
            stop = EStop::Cancelled;
            break;
        }
        if (limit != 0 && now() >= nextWatch) {
            nextWatch = now() + std::chrono::milliseconds(kMemoryWatchMs);
            if (ResidentBytes(child) > limit) {
                stop = EStop::OutOfMemory;
                break;
            }
        }
        // With 30 ms left this is 30 and poll waits 30 ms; with 10 s left it is 100, which poll
        // cuts to 50 and the wait for the helper's end to 5.
        const int wait = int(std::min<long long>(left, kCancelPollMs));
        if (reading.Get() < 0) {
            // The answer is in: the helper has only to end.
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            // waitpid gives 0 while the helper still runs. An error other than an interruption
            // means there is no child left to wait for; status then keeps its 0 and the bytes
            // received decide the result.
            ended = done == child || (done < 0 && errno != EINTR);
            if (!ended) {
                ::usleep(useconds_t(std::min(wait, kEndPollMs)) * 1000);
            }
            continue;
        }
        pollfd ready{reading.Get(), POLLIN, 0};
        const int count = ::poll(&ready, 1, std::min(wait, kMemoryWatchMs));
        // A broken poll is treated like the end of the answer: the loop turns to waiting for the
        // process, and the size check later refuses an answer that was cut short.
        if (count < 0 && errno != EINTR) {
            reading.Reset();
            continue;
        }
        // A timeout or an interruption goes back to the top, where deadline, cancel flag and
        // memory are looked at again.
        if (count <= 0) {
            continue;
        }
        const ssize_t got = ::read(reading.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            reading.Reset();
            continue;
        }
        bytes.append(buffer, std::size_t(got));
        // The header may arrive split over several reads, so it is tried after each one until it
        // is whole, and then no more.
        if (expected == std::numeric_limits<std::uint64_t>::max() &&
            ReadOutcomeHeader(bytes, version, announced)) {
            if (version != kMesherPipeVersion) {
                stop = EStop::OtherVersion;
            } else if (announced > allowance - kOutcomeHeaderBytes) {
                stop = EStop::TooLarge;
            } else {
                expected = kOutcomeHeaderBytes + announced;
                bytes.reserve(std::size_t(expected));
            }
        }
        // Checked after each read, so at most one buffer of surplus is held before the run is
        // stopped.
        if (stop == EStop::None && bytes.size() > expected) {
            stop = EStop::Overlong;
        }
    }
    reading.Reset();
    if (!ended) {
        ::kill(-child, SIGKILL);
        // Collecting the status keeps the dead helper from staying behind as a zombie. The wait is
        // short because SIGKILL cannot be caught or ignored.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Whatever the helper started goes with it.
    ::kill(-child, SIGKILL);
    // This comes before the status checks: a helper stopped above died of SIGKILL and would
    // otherwise be reported as a crash.
    switch (stop) {
    case EStop::Cancelled:
        return Failure<Mesh>(kCancelledMessage);
    case EStop::TimedOut:
        return Failure<Mesh>(what + " took longer than " + std::to_string(timeoutSeconds) +
                             " s and was stopped");
    case EStop::OutOfMemory:
        return Failure<Mesh>(what + " ran out of memory (the import helper's limit is " +
                             DescribeBytes(limit) + ")");
    case EStop::TooLarge:
        return Failure<Mesh>("the import helper announced an answer of " +
                             DescribeBytes(announced) + ", more than its memory limit of " +
                             DescribeBytes(limit));
    case EStop::OtherVersion:
        return Failure<Mesh>("the import helper " + helper +
                             " is of another build (its pipe version is " +
                             std::to_string(version) + ", the program's " +
                             std::to_string(kMesherPipeVersion) + ")");
    case EStop::Overlong:
        return Failure<Mesh>("the import helper sent more than the " + DescribeBytes(announced) +
                             " it announced");
    case EStop::None:
        break;
    }
    if (WIFSIGNALED(status)) {
        return Failure<Mesh>(what + " crashed on this file (signal " +
                             std::to_string(WTERMSIG(status)) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty()) {
        return Failure<Mesh>("the import helper " + helper + " ended without a result (status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    }
    Outcome outcome;
    // A helper that exits with 0 may still have sent too little, so the size must match exactly.
    // An outcome that unpacks can itself be a failure the helper reports, and it is passed on
    // unchanged.
    if (bytes.size() != expected || !UnpackOutcome(bytes, outcome)) {
        return Failure<Mesh>("the import helper " + helper +
                             " sent an answer the program cannot read");
    }
    return outcome;
}

// The template's body is in this source file alone, so another mesh type needs its own line here
// to link.
template ReadOutcome<TriangleSurface> RunInChildProcess(const std::string&, std::string_view,
                                                        const std::string&, int,
                                                        const std::atomic<bool>*,
                                                        const ChildRunOptions&);
template ReadOutcome<VolumeMesh> RunInChildProcess(const std::string&, std::string_view,
                                                   const std::string&, int,
                                                   const std::atomic<bool>*,
                                                   const ChildRunOptions&);
