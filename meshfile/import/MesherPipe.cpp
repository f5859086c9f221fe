/*
 * Turns jobs and outcomes into flat byte strings and back, for the two ends of the helper's pipes.
 * Packing appends the version and then the fields in a fixed order; unpacking reads them in that
 * same order, checks lengths and counts against the bytes left, and accepts a message only when
 * nothing remains after the last field. The order of fields exists only in the paired functions,
 * so a change to one needs the same change in its partner and a new version number.
 */
#include "MesherPipe.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Plain values as their bytes, texts as a length and their bytes.
class CPacker {
public:
    CPacker() { Put(kMesherPipeVersion); }
    // Copies the value's memory as it is, so T must be trivially copyable and both ends must share
    // byte order and layout. A std::string picks the overload below, since a non-template wins
    // over an equally good template.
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
    // Keeps a reference to the bytes, so the string must outlive the unpacker.
    explicit CUnpacker(const std::string& bytes) : m_bytes(bytes) {
        std::uint32_t version = 0;
        m_valid = Get(version) && version == kMesherPipeVersion;
    }
    // False for a message of another version.
    bool Valid() const { return m_valid; }
    // On failure neither the value nor the position changes. The position never passes the end, so
    // the subtraction cannot wrap.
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
        // Comparing the length with the bytes left, not adding it to the position first, keeps a
        // huge length from overflowing.
        if (!Get(size) || size > m_bytes.size() - m_at) {
            return false;
        }
        text.assign(m_bytes, m_at, size);
        m_at += size;
        return true;
    }
    // A count of records of `each` bytes that the rest can hold.
    bool Count(std::uint64_t& count, std::size_t each) {
        // Dividing avoids the overflow that count * each could have: with 100 bytes left and
        // records of 24, a count of 4 passes and 5 fails.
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

// Reads what PutMesh wrote: points, cells, notes, each list after its count. Points must come
// first because the cells are checked against them. A false return can leave the mesh partly
// filled.
template <typename Mesh> bool GetMesh(CUnpacker& in, Mesh& mesh) {
    std::uint64_t count = 0;
    if (!in.Count(count, sizeof(Point3))) {
        return false;
    }
    mesh.points.resize(count);
    for (Point3& p : mesh.points) {
        // The result can be ignored here, as for the cells below, because Count has already shown
        // that the bytes are there.
        in.Get(p);
    }
    auto& cells = Cells(mesh);
    if (!in.Count(count, sizeof(cells.front()))) {
        return false;
    }
    cells.resize(count);
    for (auto& cell : cells) {
        in.Get(cell);
        // Rejecting indices outside the point list here lets later code index points by cell
        // corners without checking again.
        for (const std::int32_t c : cell) {
            if (c < 0 || std::size_t(c) >= mesh.points.size()) {
                return false;
            }
        }
    }
    // A note takes at least its 8-byte length, even when empty, so that size bounds the resize;
    // the text itself is checked by Get.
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
    out.Put(job.extension);
    out.Put(job.bytes);
    return out.Bytes();
}

std::string PackJob(const SurfaceFillJob& job) {
    CPacker out;
    out.Put(job.size);
    out.Put(std::uint8_t(job.remesh ? 1 : 0));
    PutMesh(out, job.surface);
    return out.Bytes();
}

bool UnpackJob(const std::string& bytes, SurfaceReadJob& job) {
    CUnpacker in(bytes);
    return in.Valid() && in.Get(job.extension) && in.Get(job.bytes) && in.AtEnd();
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

// The mesh is packed for a failed outcome too, so the layout does not depend on the flag.
template <typename Mesh> std::string PackOutcome(const ReadOutcome<Mesh>& outcome) {
    CPacker out;
    out.Put(std::uint8_t(outcome.failed ? 1 : 0));
    out.Put(outcome.failure.message);
    out.Put(outcome.failure.line);
    PutMesh(out, outcome.mesh);
    return out.Bytes();
}

// The outcome is filled as the fields are read, so after a false return its contents are not to be
// used.
template <typename Mesh> bool UnpackOutcome(const std::string& bytes, ReadOutcome<Mesh>& outcome) {
    CUnpacker in(bytes);
    std::uint8_t failed = 0;
    if (!in.Valid() || !in.Get(failed) || !in.Get(outcome.failure.message) ||
        !in.Get(outcome.failure.line) || !GetMesh(in, outcome.mesh)) {
        return false;
    }
    outcome.failed = failed != 0;
    return in.AtEnd();
}

// The template bodies are visible only here, so other units link against these instantiations.
// Another mesh type needs its own lines here and its own Cells overloads.
template std::string PackOutcome(const ReadOutcome<TriangleSurface>&);
template std::string PackOutcome(const ReadOutcome<VolumeMesh>&);
template bool UnpackOutcome(const std::string&, ReadOutcome<TriangleSurface>&);
template bool UnpackOutcome(const std::string&, ReadOutcome<VolumeMesh>&);

bool WriteAllBytes(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write may take only part of the bytes, so the loop goes on from where it stopped. A
        // result of zero counts as failure, which keeps the loop from spinning without progress.
        if (written <= 0) {
            return false;
        }
        done += std::size_t(written);
    }
    return true;
}
