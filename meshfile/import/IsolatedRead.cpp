/*
 * Runs a reading or meshing task in a helper process, so that a crash or a hang there becomes a
 * failed outcome instead of taking the program down. The job goes in through an in-memory file as
 * standard input and the packed result comes back through a pipe on standard output. The parent
 * collects bytes until end of file, the deadline or a cancel, then reaps the helper, and unpacks
 * the bytes only after a clean exit.
 */
#include "IsolatedRead.h"

#include "MesherLocation.h"
#include "MesherPipe.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How often a wait for the helper looks at the cancel flag.
constexpr int kCancelPollMs = 100;

template <typename Mesh> ReadOutcome<Mesh> Failure(const std::string& message) {
    ReadOutcome<Mesh> outcome;
    outcome.failed = true;
    outcome.failure.message = message;
    return outcome;
}

// A file descriptor closed with its owner.
class CDescriptor {
public:
    // -1 stands for holding nothing, so a failed call's result can be stored directly and tested
    // with Get().
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
            // Marks the descriptor as gone, so the destructor does not close the same number again
            // after the system has given it to another file.
            m_fd = -1;
        }
    }

private:
    int m_fd;
};

// The job as an unnamed in-memory file at offset 0: the helper's standard
// input, which it reads at its own pace while the parent only reads.
bool WriteInput(int fd, const std::string& bytes) {
    // The helper's copy shares this file offset, so without the rewind it would start at the end
    // and read nothing.
    return WriteAllBytes(fd, bytes) && ::lseek(fd, 0, SEEK_SET) == 0;
}

// Starts `path` with `input` on its standard input and `output` as its
// standard output, every signal at its default and none blocked (the
// parent's handlers, a sanitizer's or a fuzzer's, must not see the helper's
// end). Returns the pid, or -1.
pid_t Spawn(const std::string& path, std::string_view task, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The duplicates on 0 and 1 lose the close-on-exec flag and survive into the helper, while the
    // parent's own descriptors, opened with that flag, do not.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The argument array needs writable, null-terminated text, which a string_view does not
    // promise.
    std::string taskWord(task);
    std::string parent = std::to_string(::getpid());
    char* arguments[] = {const_cast<char*>(path.c_str()), taskWord.data(), parent.data(), nullptr};
    pid_t child = -1;
    // posix_spawn returns an error number and may leave the pid unspecified on failure, hence the
    // explicit -1.
    if (::posix_spawn(&child, path.c_str(), &actions, &attributes, arguments, environ) != 0) {
        child = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

} // namespace

// Every failure, from a missing helper to an unreadable result, comes back as a failed outcome
// whose message begins with `what` where the helper itself was found and not cancelled.
template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what, std::string_view task,
                                    const std::string& input, int timeoutSeconds,
                                    const std::atomic<bool>* cancel) {
    using Outcome = ReadOutcome<Mesh>;
    std::string missing;
    const std::string helper = FindMesher(missing);
    if (helper.empty()) {
        return Failure<Mesh>(missing);
    }
    const CDescriptor job(::memfd_create("gelvora-import-job", MFD_CLOEXEC));
    if (job.Get() < 0 || !WriteInput(job.Get(), input)) {
        return Failure<Mesh>("cannot start " + what + " (no room for the job)");
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return Failure<Mesh>("cannot start " + what + " (no pipe)");
    }
    CDescriptor reading(fds[0]);
    CDescriptor writing(fds[1]);
    const pid_t child = Spawn(helper, task, job.Get(), writing.Get());
    // The parent must drop its write end before reading: while any copy is open the pipe never
    // reports end of file, and the loop would run to the deadline.
    writing.Reset();
    if (child < 0) {
        return Failure<Mesh>("cannot start " + what + " (" + helper + " did not start)");
    }
    std::string bytes;
    bool timedOut = false;
    bool cancelled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[65536];
    while (true) {
        // Recomputed on each pass from a clock that does not jump with the system time. Fractions
        // of a millisecond are cut off, so a timeout of 0 stops the helper before anything is
        // read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        if (cancel != nullptr && cancel->load()) {
            cancelled = true;
            break;
        }
        pollfd wait{reading.Get(), POLLIN, 0};
        // Waits for the shorter of the two: with 5000 ms left it sleeps at most 100 ms before
        // looking at the cancel flag again, with 40 ms left at most 40.
        const int ready = ::poll(&wait, 1, int(std::min<long long>(left, kCancelPollMs)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        // Nothing to read yet, or a signal interrupted the wait; both go back to the deadline and
        // cancel checks.
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::read(reading.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file, the normal way out; a read error also ends the loop, and the checks
        // below decide what the bytes are worth.
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
    // Closed before the wait, so a helper still writing gets an error instead of blocking on a
    // full pipe while the parent waits for it.
    reading.Reset();
    if (timedOut || cancelled) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Cancel and timeout are tested before the signal, because the SIGKILL sent above would
    // otherwise be reported as a crash.
    if (cancelled) {
        return Failure<Mesh>(kCancelledMessage);
    }
    if (timedOut) {
        return Failure<Mesh>(what + " took longer than " + std::to_string(timeoutSeconds) +
                             " s and was stopped");
    }
    if (WIFSIGNALED(status)) {
        return Failure<Mesh>(what + " crashed on this file (signal " +
                             std::to_string(WTERMSIG(status)) + ")");
    }
    Outcome outcome;
    // The order matters: the bytes are unpacked only when the helper exited by itself with status
    // 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !UnpackOutcome(bytes, outcome)) {
        return Failure<Mesh>(what + " ended without a result");
    }
    return outcome;
}

// The template's body is in this source file, so each mesh type that callers use needs an
// instantiation here to link.
template ReadOutcome<TriangleSurface> RunInChildProcess(const std::string&, std::string_view,
                                                        const std::string&, int,
                                                        const std::atomic<bool>*);
template ReadOutcome<VolumeMesh> RunInChildProcess(const std::string&, std::string_view,
                                                   const std::string&, int,
                                                   const std::atomic<bool>*);
