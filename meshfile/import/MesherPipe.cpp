/*
 * Turns jobs and outcomes into flat bytes and back. CPacker puts the version first and CUnpacker
 * checks it before anything else is taken; between them PutMesh and GetMesh must name the same
 * fields in the same order. Numbers travel in the machine's own layout, which suits two processes
 * on one machine. Counts are compared with the bytes left before a vector is sized by them, and a
 * message with bytes left over is refused. A change to the order or type of a field needs a new
 * kMesherPipeVersion.
 */
#include "MesherPipe.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Plain values as their bytes, texts as a length and their bytes. With a
// descriptor the bytes go there in pieces as they are packed, so that a job
// is never held whole beside the mesh it was packed from.
class CPacker {
public:
    explicit CPacker(int fd = -1) : m_fd(fd) { Put(kMesherPipeVersion); }
    // Copies the object's raw bytes, so T must hold its data directly, without pointers. Texts
    // take the overload below, which overload resolution prefers for std::string.
    template <typename T> void Put(const T& value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        FlushWhenFull();
    }
    void Put(const std::string& text) {
        Put(std::uint64_t(text.size()));
        m_bytes += text;
        FlushWhenFull();
    }
    const std::string& Bytes() const { return m_bytes; }
    std::string& Bytes() { return m_bytes; }
    // True when everything packed reached the descriptor.
    bool Flush() {
        m_written = m_written && WriteAllBytes(m_fd, m_bytes);
        m_bytes.clear();
        return m_written;
    }

private:
    void FlushWhenFull() {
        // Without a descriptor nothing is flushed and the whole message stays in m_bytes, which
        // Bytes() relies on. With one, the buffer is emptied once it reaches 64 KiB.
        if (m_fd >= 0 && m_bytes.size() >= (std::size_t{1} << 16)) {
            Flush();
        }
    }

    std::string m_bytes;
    int m_fd;
    bool m_written = true;
};

class CUnpacker {
public:
    // Keeps a reference to the message, which must outlive the unpacker.
    explicit CUnpacker(const std::string& bytes) : m_bytes(bytes) {
        std::uint32_t version = 0;
        m_valid = Get(version) && version == kMesherPipeVersion;
    }
    // False for a message of another version.
    bool Valid() const { return m_valid; }
    template <typename T> bool Get(T& value) {
        // m_at never passes the end, so the subtraction cannot wrap. A failed read leaves both
        // value and position as they were.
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
        // Dividing avoids the overflow that multiplying a huge count could cause. With 100 bytes
        // left and records of 24, a count of 4 passes and 5 is refused.
        return Get(count) && count <= (m_bytes.size() - m_at) / each;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
    bool m_valid = false;
};

// The cells of either mesh: triangles or tetrahedra.
const auto& Cells(const TriangleSurface& mesh) {
    return mesh.triangles;
}
// The overloads for a mutable mesh let GetMesh resize and fill the same vector that PutMesh reads.
auto& Cells(TriangleSurface& mesh) {
    return mesh.triangles;
}
const auto& Cells(const VolumeMesh& mesh) {
    return mesh.tetrahedra;
}
auto& Cells(VolumeMesh& mesh) {
    return mesh.tetrahedra;
}

template <typename Mesh> void PutMesh(CPacker& out, const Mesh& mesh) {
    out.Put(std::uint64_t(mesh.points.size()));
    for (const Point3& p : mesh.points) {
        out.Put(p);
    }
    out.Put(std::uint64_t(Cells(mesh).size()));
    for (const auto& cell : Cells(mesh)) {
        out.Put(cell);
    }
    out.Put(std::uint64_t(mesh.notes.size()));
    for (const std::string& note : mesh.notes) {
        out.Put(note);
    }
}

template <typename Mesh> bool GetMesh(CUnpacker& in, Mesh& mesh) {
    std::uint64_t count = 0;
    if (!in.Count(count, sizeof(Point3))) {
        return false;
    }
    mesh.points.resize(count);
    for (Point3& p : mesh.points) {
        // The result needs no check: Count has shown that all these records of fixed size are
        // there.
        in.Get(p);
    }
    auto& cells = Cells(mesh);
    if (!in.Count(count, sizeof(cells.front()))) {
        return false;
    }
    cells.resize(count);
    for (auto& cell : cells) {
        in.Get(cell);
        for (const std::int32_t c : cell) {
            // The points must be read before the cells for this check to work. With 4 points, the
            // indices 0 to 3 pass and 4 or -1 refuses the whole message.
            if (c < 0 || std::size_t(c) >= mesh.points.size()) {
                return false;
            }
        }
    }
    // A note takes at least its 8-byte length, so 16 bytes left allow at most 2. That is only an
    // upper bound, which is why each note's own read is checked below.
    if (!in.Count(count, sizeof(std::uint64_t))) {
        return false;
    }
    mesh.notes.resize(count);
    for (std::string& note : mesh.notes) {
        if (!in.Get(note)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string PackJob(const SurfaceReadJob& job) {
    CPacker out;
    // The extension "stl" gives 15 bytes: 4 for the version, 8 for the length and 3 for the text.
    out.Put(job.extension);
    return out.Bytes();
}

namespace {

// Shared by PackJob and WriteFillJob, so that both produce the same bytes for UnpackJob.
void PutFillJob(CPacker& out, const TriangleSurface& surface, double size, bool remesh) {
    out.Put(size);
    out.Put(std::uint8_t(remesh ? 1 : 0));
    PutMesh(out, surface);
}

} // namespace

std::string PackJob(const SurfaceFillJob& job) {
    CPacker out;
    PutFillJob(out, job.surface, job.size, job.remesh);
    return out.Bytes();
}

bool WriteFillJob(int fd, const TriangleSurface& surface, double size, bool remesh) {
    CPacker out(fd);
    PutFillJob(out, surface, size, remesh);
    // Sends what is left below the flush threshold; without it the end of the job would be lost.
    return out.Flush();
}

bool UnpackJob(const std::string& bytes, SurfaceReadJob& job) {
    CUnpacker in(bytes);
    return in.Valid() && in.Get(job.extension) && in.AtEnd();
}

bool UnpackJob(const std::string& bytes, SurfaceFillJob& job) {
    CUnpacker in(bytes);
    std::uint8_t remesh = 0;
    if (!in.Valid() || !in.Get(job.size) || !in.Get(remesh) || !GetMesh(in, job.surface)) {
        return false;
    }
    job.remesh = remesh != 0;
    return in.AtEnd();
}

template <typename Mesh> std::string PackOutcome(const ReadOutcome<Mesh>& outcome) {
    CPacker out;
    out.Put(std::uint64_t{0}); // the length, set below
    out.Put(std::uint8_t(outcome.failed ? 1 : 0));
    out.Put(outcome.failure.message);
    out.Put(outcome.failure.line);
    PutMesh(out, outcome.mesh);
    std::string& bytes = out.Bytes();
    // The length is known only once everything is packed, so it is written over the placeholder
    // right behind the 4-byte version. This needs the message whole in memory, hence a packer
    // without a descriptor. A message of 112 bytes gets the length 100.
    const std::uint64_t length = bytes.size() - kOutcomeHeaderBytes;
    std::memcpy(bytes.data() + sizeof kMesherPipeVersion, &length, sizeof length);
    return bytes;
}

bool ReadOutcomeHeader(std::string_view bytes, std::uint32_t& version, std::uint64_t& length) {
    if (bytes.size() < kOutcomeHeaderBytes) {
        return false;
    }
    // Copied because the length starts at byte 4, where an 8-byte number may be misaligned. The
    // version is handed out unchecked, so that the caller can name it when it differs.
    std::memcpy(&version, bytes.data(), sizeof version);
    std::memcpy(&length, bytes.data() + sizeof version, sizeof length);
    return true;
}

template <typename Mesh> bool UnpackOutcome(const std::string& bytes, ReadOutcome<Mesh>& outcome) {
    CUnpacker in(bytes);
    std::uint8_t failed = 0;
    std::uint64_t length = 0;
    // Once the version and length have been read there are at least 12 bytes, so the subtraction
    // cannot wrap. When this returns false the outcome may be partly filled.
    if (!in.Valid() || !in.Get(length) || length != bytes.size() - kOutcomeHeaderBytes ||
        !in.Get(failed) || !in.Get(outcome.failure.message) || !in.Get(outcome.failure.line) ||
        !GetMesh(in, outcome.mesh)) {
        return false;
    }
    outcome.failed = failed != 0;
    return in.AtEnd();
}

// Only these two mesh types can be packed or unpacked from other source files.
template std::string PackOutcome(const ReadOutcome<TriangleSurface>&);
template std::string PackOutcome(const ReadOutcome<VolumeMesh>&);
template bool UnpackOutcome(const std::string&, ReadOutcome<TriangleSurface>&);
template bool UnpackOutcome(const std::string&, ReadOutcome<VolumeMesh>&);

bool WriteAllBytes(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped. A
        // result of 0 counts as failure, or the loop could spin without progress.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += std::size_t(written);
    }
    return true;
}
