#include "IsolatedRead.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How often a wait for the child looks at the cancel flag.
constexpr int kCancelPollMs = 100;

// The surface as bytes: a flag, the message, the points, the triangles, the notes.
class CPacker {
public:
    template <typename T> void Put(const T& value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(const std::string& text) {
        Put(std::uint64_t(text.size()));
        m_bytes += text;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CUnpacker {
public:
    explicit CUnpacker(const std::string& bytes) : m_bytes(bytes) {}
    template <typename T> bool Get(T& value) {
        if (m_bytes.size() - m_at < sizeof value) {
            return false;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    bool Get(std::string& text) {
        std::uint64_t size = 0;
        if (!Get(size) || size > m_bytes.size() - m_at) {
            return false;
        }
        text.assign(m_bytes, m_at, size);
        m_at += size;
        return true;
    }
    // A count of records of `each` bytes that the rest can hold.
    bool Count(std::uint64_t& count, std::size_t each) {
        return Get(count) && count <= (m_bytes.size() - m_at) / each;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

// The cells of either mesh: triangles or tetrahedra.
const auto& Cells(const TriangleSurface& mesh) {
    return mesh.triangles;
}
auto& Cells(TriangleSurface& mesh) {
    return mesh.triangles;
}
const auto& Cells(const VolumeMesh& mesh) {
    return mesh.tetrahedra;
}
auto& Cells(VolumeMesh& mesh) {
    return mesh.tetrahedra;
}

template <typename Mesh> std::string Pack(const ReadOutcome<Mesh>& outcome) {
    CPacker out;
    out.Put(std::uint8_t(outcome.failed ? 1 : 0));
    out.Put(outcome.failure.message);
    out.Put(outcome.failure.line);
    out.Put(std::uint64_t(outcome.mesh.points.size()));
    for (const Point3& p : outcome.mesh.points) {
        out.Put(p);
    }
    out.Put(std::uint64_t(Cells(outcome.mesh).size()));
    for (const auto& cell : Cells(outcome.mesh)) {
        out.Put(cell);
    }
    out.Put(std::uint64_t(outcome.mesh.notes.size()));
    for (const std::string& note : outcome.mesh.notes) {
        out.Put(note);
    }
    return out.Bytes();
}

template <typename Mesh> bool Unpack(const std::string& bytes, ReadOutcome<Mesh>& outcome) {
    CUnpacker in(bytes);
    std::uint8_t failed = 0;
    std::uint64_t count = 0;
    if (!in.Get(failed) || !in.Get(outcome.failure.message) || !in.Get(outcome.failure.line) ||
        !in.Count(count, sizeof(Point3))) {
        return false;
    }
    outcome.failed = failed != 0;
    outcome.mesh.points.resize(count);
    for (Point3& p : outcome.mesh.points) {
        in.Get(p);
    }
    auto& cells = Cells(outcome.mesh);
    if (!in.Count(count, sizeof(cells.front()))) {
        return false;
    }
    cells.resize(count);
    for (auto& cell : cells) {
        in.Get(cell);
        for (const std::int32_t c : cell) {
            if (c < 0 || std::size_t(c) >= outcome.mesh.points.size()) {
                return false;
            }
        }
    }
    if (!in.Count(count, sizeof(std::uint64_t))) {
        return false;
    }
    outcome.mesh.notes.resize(count);
    for (std::string& note : outcome.mesh.notes) {
        if (!in.Get(note)) {
            return false;
        }
    }
    return true;
}

// Writes everything or gives up (the parent then sees a short message).
void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += std::size_t(written);
    }
}

template <typename Mesh> ReadOutcome<Mesh> Failure(std::string message) {
    ReadOutcome<Mesh> outcome;
    outcome.failed = true;
    outcome.failure.message = std::move(message);
    return outcome;
}

} // namespace

template <typename Mesh>
ReadOutcome<Mesh> RunInChildProcess(const std::string& what,
                                    const std::function<ReadOutcome<Mesh>()>& read,
                                    int timeoutSeconds, const std::atomic<bool>* cancel) {
    using Outcome = ReadOutcome<Mesh>;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return Failure<Mesh>("cannot start " + what + " (no pipe)");
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return Failure<Mesh>("cannot start " + what + " (no process)");
    }
    if (child == 0) {
        // The child dies with the parent (killed, or ended by a timeout of
        // its own) instead of reading on alone.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(1);
        }
        ::close(fds[0]);
        // The parent's handlers (a debugger's, a sanitizer's, a fuzzer's) must
        // not report the child's end: a crash here just ends the child.
        for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGALRM, SIGTERM}) {
            std::signal(signal, SIG_DFL);
        }
        std::string bytes;
        try {
            bytes = Pack(read());
        } catch (...) {
            bytes = Pack(Failure<Mesh>(what + " gave up (out of memory?)"));
        }
        WriteAll(fds[1], bytes);
        ::_exit(0); // no destructors, no leak check: the child's memory goes with it
    }
    ::close(fds[1]);
    std::string bytes;
    bool timedOut = false;
    bool cancelled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[65536];
    while (true) {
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
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<long long>(left, kCancelPollMs)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, std::size_t(got));
    }
    ::close(fds[0]);
    if (timedOut || cancelled) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Unpack(bytes, outcome)) {
        return Failure<Mesh>(what + " ended without a result");
    }
    return outcome;
}

template ReadOutcome<TriangleSurface>
RunInChildProcess(const std::string&, const std::function<ReadOutcome<TriangleSurface>()>&, int,
                  const std::atomic<bool>*);
template ReadOutcome<VolumeMesh> RunInChildProcess(const std::string&,
                                                   const std::function<ReadOutcome<VolumeMesh>()>&,
                                                   int, const std::atomic<bool>*);
