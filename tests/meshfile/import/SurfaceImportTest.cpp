#include "CubeMeshes.h"
#include "meshfile/import/AnnouncedCounts.h"
#include "meshfile/import/Import.h"
#include "meshfile/import/SurfaceFill.h"
#include "meshfile/import/SurfaceReader.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

const std::string kSamples = GELVORA_IMPORT_SAMPLES;

// Closed surfaces are filled inside their own triangles: the enclosed volume
// is exact, and the file's surface is the body's surface, split but unmoved.
TEST(SurfaceImport, ClosedSurfacesAreFilledWithTheirVolumeExact) {
    struct Case {
        const char* file;
        double volume;
    };
    for (const Case& c : {Case{"cube.stl", 1.0}, Case{"cube-binary.stl", 1.0},
                          Case{"cube.off", 1.0}, Case{"cube-with-hole.obj", 8.0}}) {
        SCOPED_TRACE(c.file);
        const ImportedBody body = ImportBody(kSamples + c.file, {});
        ASSERT_TRUE(body.mesh) << body.error;
        EXPECT_FALSE(body.shell);
        EXPECT_NEAR(body.volume, c.volume, 1e-9 * c.volume);
        EXPECT_GT(body.mesh->m_nodeCount, 500); // a few thousand at the default size
        EXPECT_LT(body.mesh->m_nodeCount, 10000);
        // Every surface node lies on the box of the body (scaled to 3 units).
        for (const auto& t : body.surface) {
            for (const std::int32_t corner : t) {
                const CVector& p = body.mesh->Nodes()[corner].m_position;
                const float outer = std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
                if (c.volume == 1.0) {
                    EXPECT_NEAR(outer, 1.5f, 1e-5f);
                }
            }
        }
    }
}

TEST(SurfaceImport, TheMeshSizeSetsTheCount) {
    ImportSettings coarse;
    coarse.meshSize = 0.2f;
    ImportSettings fine;
    fine.meshSize = 0.1f;
    const ImportedBody a = ImportBody(kSamples + "cube.stl", coarse);
    const ImportedBody b = ImportBody(kSamples + "cube.stl", fine);
    ASSERT_TRUE(a.mesh && b.mesh);
    EXPECT_GT(b.tetrahedra, 4 * a.tetrahedra);
}

TEST(SurfaceImport, RemeshingIsAnOption) {
    ImportSettings remesh;
    remesh.remesh = true;
    remesh.meshSize = 0.15f;
    const ImportedBody body = ImportBody(kSamples + "cube.stl", remesh);
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_NEAR(body.volume, 1.0, 1e-6);
}

TEST(SurfaceImport, AnOpenSurfaceBecomesAShell) {
    const ImportedBody body = ImportBody(kSamples + "open-cylinder.ply", {});
    ASSERT_TRUE(body.mesh) << body.error;
    EXPECT_TRUE(body.shell);
    EXPECT_EQ(body.tetrahedra, 0);
    EXPECT_EQ(body.mesh->m_nodeCount, 24 * 6);
    EXPECT_EQ(body.surface.size(), 24u * 5 * 2);
    // Edges: 24 per ring, 24 along and 24 diagonal per band; bending springs:
    // one per edge shared by two triangles (all but the two end rings).
    const std::int64_t edges = std::int64_t{24} * 6 + std::int64_t{5} * 2 * 24;
    const std::int64_t shared = edges - std::int64_t{2} * 24;
    EXPECT_EQ(body.springs, edges + shared);
    EXPECT_EQ(body.notes.back(), "the surface is open: imported as a shell");
}

TEST(SurfaceImport, FilesThatCannotBecomeABodySayWhy) {
    struct Case {
        const char* file;
        const char* messagePart;
    };
    for (const Case& c :
         {Case{"broken-empty.stl", "empty"}, Case{"broken-points-only.obj", "only points"},
          Case{"missing.stl", "cannot open"}, Case{"broken-missing.node", "partner"}}) {
        SCOPED_TRACE(c.file);
        const ImportedBody body = ImportBody(kSamples + c.file, {});
        EXPECT_FALSE(body.mesh);
        EXPECT_NE(body.error.find(c.messagePart), std::string::npos) << body.error;
    }
    const ImportedBody collapsed = ImportBodyFromBytes(
        ImportKind::Surface, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 0 0\n3 0 1 2\n", "off", {});
    EXPECT_FALSE(collapsed.mesh);
    EXPECT_NE(collapsed.error.find("three different corners"), std::string::npos)
        << collapsed.error;
    const ImportedBody garbage =
        ImportBodyFromBytes(ImportKind::Surface, "solid\x01\x02", "stl", {});
    EXPECT_FALSE(garbage.mesh);
    EXPECT_FALSE(garbage.error.empty());
    // Bytes that are no STL are "the file", not the name Assimp gives bytes in memory.
    const ImportedBody cut =
        ImportBodyFromBytes(ImportKind::Surface, "ply\nformat ascii 1.0\nend_header\n", "stl", {});
    EXPECT_FALSE(cut.mesh);
    EXPECT_EQ(cut.error, "the surface could not be read: Failed to determine STL storage "
                         "representation for the file.");
}

// Counts a file announces are checked in the helper before Assimp sizes
// anything by them: against the bytes that follow and against its memory.
TEST(SurfaceImport, AnnouncedCountsBeyondTheBytesOrTheMemoryAreRefused) {
    const std::string plyHead = "ply\nformat ascii 1.0\nelement vertex ";
    const std::string plyTail = "\nproperty float x\nproperty float y\nproperty float z\n"
                                "element face 1\nproperty list uchar int vertex_indices\n"
                                "end_header\n";
    std::string plyBody;
    for (int i = 0; i < 100000; ++i) {
        plyBody += "0 0 0\n";
    }
    plyBody += "3 0 1 2\n";
    std::string stl(84, '\0');
    const std::uint32_t triangles = 1000000;
    std::memcpy(stl.data() + 80, &triangles, sizeof triangles);
    struct Case {
        std::string bytes;
        const char* extension;
        std::string message;
    };
    const Case cases[] = {
        {"ply\nformat ascii 1.0\nelement vertex 1000000000\nproperty float x\nproperty float "
         "y\nproperty float z\nelement face 1000000000\nproperty list uchar int "
         "vertex_indices\nend_header\n0 0 0\n",
         "ply",
         "the file announces 1000000000 vertex elements, more than the rest of the file can "
         "hold"},
        {plyHead + "100000" + plyTail + plyBody, "ply",
         "the file needs about 6.1 MiB of memory; the memory budget is 4.0 MiB"},
        {stl, "stl",
         "the file announces 1000000 triangles, more than the rest of the file can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(CheckAnnouncedCounts(c.bytes, c.extension, std::uint64_t{4} << 20), c.message);
    }
    // The helper refuses the first at once, within a budget far below its count.
    const ReadOutcome<TriangleSurface> read =
        ReadSurface(cases[0].bytes, "ply", 0, nullptr, std::uint64_t{256} << 20);
    EXPECT_TRUE(read.failed);
    EXPECT_EQ(read.failure.message, cases[0].message);
    // OFF, read here, keeps to the same budget.
    const ReadOutcome<TriangleSurface> off =
        ReadSurface("OFF\n100000 1 0\n" + plyBody, "off", 0, nullptr, std::uint64_t{4} << 20);
    EXPECT_TRUE(off.failed);
    EXPECT_EQ(off.failure.message, "the file's 100000 points and 1 faces need about 6.1 MiB of "
                                   "memory; the memory budget is 4.0 MiB");
    // Within its bytes and its memory the same file reads.
    EXPECT_EQ(CheckAnnouncedCounts(cases[1].bytes, "ply", std::uint64_t{64} << 20), "");
}

TEST(SurfaceImport, ASelfIntersectingSurfaceIsRefused) {
    // Two cubes that overlap, written as one closed surface.
    std::string stl = importtest::CubeStl(2);
    std::string second = importtest::CubeStl(2);
    for (std::size_t t = 0; t < 48; ++t) {
        for (std::size_t f = 3; f < 12; ++f) { // the three corners, after the normal
            const std::size_t at = 84 + 50 * t + 4 * f;
            float value = 0.0f;
            std::memcpy(&value, second.data() + at, 4);
            value += 0.3f; // no corner meets one of the first cube
            std::memcpy(second.data() + at, &value, 4);
        }
    }
    std::uint32_t count = 96;
    stl.replace(80, 4, reinterpret_cast<const char*>(&count), 4);
    stl += second.substr(84);
    const ImportedBody body = ImportBodyFromBytes(ImportKind::Surface, stl, "stl", {});
    EXPECT_FALSE(body.mesh);
    EXPECT_NE(body.error.find("Gmsh could not fill"), std::string::npos) << body.error;

    // One triangle (on the face x = 1) turned the other way: still closed,
    // but what it encloses is not what the tetrahedra fill.
    std::string flipped = importtest::CubeStl(2);
    const std::ptrdiff_t triangle = 84 + 50 * 8;
    std::swap_ranges(flipped.begin() + triangle + 24, flipped.begin() + triangle + 36,
                     flipped.begin() + triangle + 36);
    const ImportedBody turned = ImportBodyFromBytes(ImportKind::Surface, flipped, "stl", {});
    EXPECT_FALSE(turned.mesh);
    EXPECT_NE(turned.error.find("face both ways"), std::string::npos) << turned.error;
}

TEST(SurfaceImport, ACancelStopsTheFillAndLeavesNoBody) {
    std::atomic<bool> cancel{false};
    ImportSettings settings;
    settings.meshSize = 0.01f; // a fill of minutes: only the cancel ends it soon
    settings.cancel = &cancel;
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const ImportedBody body = ImportBody(kSamples + "cube.stl", settings);
    canceller.join();
    EXPECT_FALSE(body.mesh);
    EXPECT_TRUE(body.cancelled);

    const ImportedBody volume = ImportBody(kSamples + "cube.vtk", settings); // already set
    EXPECT_FALSE(volume.mesh);
    EXPECT_TRUE(volume.cancelled);
}

TEST(SurfaceImport, WeldingJoinsCornersAndSplittingKeepsTheSurfaceClosed) {
    const ReadOutcome<TriangleSurface> read = ReadSurface(importtest::CubeStl(1), "stl");
    ASSERT_FALSE(read.failed) << read.failure.message;
    EXPECT_EQ(read.mesh.points.size(), 8u);
    EXPECT_TRUE(IsClosedSurface(read.mesh));
    TriangleSurface split = read.mesh;
    SubdivideSurface(split, 0.5, 100000); // the diagonal of 1.41 is split twice
    EXPECT_EQ(split.triangles.size(), 12u * 16);
    EXPECT_EQ(split.points.size(), 6u * 16 + 2); // Euler: V = F / 2 + 2
    EXPECT_TRUE(IsClosedSurface(split));
    TriangleSurface open = read.mesh;
    open.triangles.pop_back();
    EXPECT_FALSE(IsClosedSurface(open));
}

} // namespace
