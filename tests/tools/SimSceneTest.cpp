#include "SimTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A lattice, an imported cube beside it and a fixed lattice below both.
constexpr char kThreeBodies[] = R"({
  "gravity": 1.0,
  "floor": -4.0,
  "bodies": [
    { "lattice": [3, 3, 3], "position": [0, 2, 0], "name": "oben" },
    { "file": "CUBE", "position": [4, 0, 0], "scale": 0.5, "density": 20 },
    { "lattice": [2, 2, 2], "position": [0, -2, 0], "fixed": true, "springConstant": 3 }
  ]
})";

std::string ThreeBodies() {
    std::string text = kThreeBodies;
    text.replace(text.find("CUBE"), 4, std::string(GELVORA_SOURCE_DATA_DIR) + "/import/cube.stl");
    return text;
}

class SimScene : public ::testing::Test {
protected:
    SimScene() { WriteFile(m_scene, ThreeBodies()); }

    const ScratchDirectory m_dir{"scene"};
    const std::string m_scene = m_dir.File("world.json");
};

// Each node's row names its body; the obstacle's nodes are fixed and stay.
TEST_F(SimScene, RowsNameTheirBodies) {
    const SimRun run = RunSim({"--scene", m_scene, "--steps", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GT(lines.size(), 1u + 27 + 8);
    EXPECT_EQ(lines[0], "step,time,node,body,x,y,z,vx,vy,vz,fixed");
    EXPECT_TRUE(lines[1].starts_with("3,0.300000012,0,0,")) << lines[1];
    const std::size_t total = lines.size() - 1;
    EXPECT_NE(lines[28].find(",27,1,"), std::string::npos) << lines[28];
    EXPECT_NE(lines[total].find("," + std::to_string(total - 1) + ",2,"), std::string::npos);
    EXPECT_EQ(lines[total].substr(lines[total].size() - 2), ",1");

    const SimRun json = RunSim({"--scene", m_scene, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("{\"node\":27,\"body\":1,\"x\":"), std::string::npos);
}

// One OBJ group per body, faces by 1-based vertex numbers of the nodes.
TEST_F(SimScene, SurfaceOutWritesAGroupPerBody) {
    const std::string obj = m_dir.File("surface.obj");
    const SimRun run = RunSim({"--scene", m_scene, "--steps", "2", "--surface-out", obj});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(ReadWholeFile(obj));
    std::vector<std::string> groups;
    std::size_t vertices = 0;
    std::size_t firstFaces[3] = {};
    for (const std::string& line : lines) {
        if (line.starts_with("v ")) {
            ++vertices;
        } else if (line.starts_with("g ")) {
            groups.push_back(line.substr(2));
        } else if (line.starts_with("f ") && !groups.empty() &&
                   firstFaces[groups.size() - 1] == 0) {
            firstFaces[groups.size() - 1] = std::stoul(line.substr(2));
        }
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"oben", "cube.stl", "Gitter_2x2x2"}));
    EXPECT_EQ(vertices + 1, Lines(RunSim({"--scene", m_scene}).out).size());
    // Six faces of two triangles per lattice cell side; the lattice's come first.
    EXPECT_LE(firstFaces[0], 27u);
    EXPECT_GT(firstFaces[1], 27u);
    EXPECT_GT(firstFaces[2], vertices - 8);

    // A cut through the upper lattice takes the faces it severs off that body; the cube and
    // the lattice below keep their own.
    const auto facesOf = [](const std::string& text) {
        std::vector<int> faces;
        for (const std::string& line : Lines(text)) {
            if (line.starts_with("g ")) {
                faces.push_back(0);
            } else if (line.starts_with("f ")) {
                ++faces.back();
            }
        }
        return faces;
    };
    const std::vector<int> whole = facesOf(ReadWholeFile(obj));
    ASSERT_EQ(RunSim({"--scene", m_scene, "--steps", "2", "--cut", "1", "0", "2.5", "0", "0", "1",
                      "0", "--surface-out", obj})
                  .status,
              0);
    const std::vector<int> cut = facesOf(ReadWholeFile(obj));
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_LT(cut[0], whole[0]);
    EXPECT_EQ(cut[1], whole[1]);
    EXPECT_EQ(cut[2], whole[2]);
}

// A world saved halfway and loaded steps on to the state of an unbroken run,
// bit for bit, its bodies and surface with it.
TEST_F(SimScene, AWorldSavedAndLoadedStepsOnBitForBit) {
    const std::string whole = m_dir.File("whole.vtu");
    const std::string half = m_dir.File("half.vtu");
    const std::string resumed = m_dir.File("resumed.vtu");
    ASSERT_EQ(RunSim({"--scene", m_scene, "--steps", "6", "--save-state", whole}).status, 0);
    ASSERT_EQ(RunSim({"--scene", m_scene, "--steps", "3", "--save-state", half}).status, 0);
    const SimRun load = RunSim({"--load-state", half, "--steps", "3", "--save-state", resumed});
    ASSERT_EQ(load.status, 0) << load.err;
    const std::string saved = ReadWholeFile(whole);
    EXPECT_EQ(ReadWholeFile(resumed), saved);
    EXPECT_NE(saved.find("Name=\"bodyNames\""), std::string::npos);
    EXPECT_NE(saved.find("Name=\"surfaceTriangles\""), std::string::npos);
    // The loaded world still names each node's body.
    EXPECT_EQ(Lines(load.out)[0], "step,time,node,body,x,y,z,vx,vy,vz,fixed");

    // A scene takes the saved world as one source: its three bodies, then a lattice.
    WriteFile(m_scene, R"({"bodies": [{"state": "half.vtu"}, {"lattice": [2, 2, 2]}]})");
    const SimRun both = RunSim({"--scene", m_scene});
    ASSERT_EQ(both.status, 0) << both.err;
    const std::vector<std::string> rows = Lines(both.out);
    EXPECT_NE(rows.back().find("," + std::to_string(rows.size() - 2) + ",3,"), std::string::npos)
        << rows.back();
}

// A single body written through a scene is the same run as on the command line.
TEST_F(SimScene, OneBodyWritesAsTheCommandLineDoes) {
    WriteFile(m_scene, R"({"bodies": [{"lattice": [3, 2, 2]}], "gravity": 0.5})");
    const SimRun scene = RunSim({"--scene", m_scene, "--steps", "4"});
    const SimRun line = RunSim({"--lattice", "3", "2", "2", "--gravity", "0.5", "--steps", "4"});
    ASSERT_EQ(scene.status, 0) << scene.err;
    EXPECT_EQ(scene.out, line.out);
}

// A lattice dropped onto a fixed one: with the scene's contact (on unless
// the scene says not) it comes to rest on it; without, it falls through.
// (The explicit step itself diverges where a body this soft lands.)
TEST_F(SimScene, ContactKeepsADroppedBodyOnAnother) {
    const auto lowestOfFirstBody = [&](const std::string& contact) {
        WriteFile(m_scene, R"({)" + contact + R"("integrator": "implicit", "gravity": 1.0,
          "floor": -6.0, "bodies": [
            { "lattice": [3, 3, 3], "position": [0.2, 1.6, 0.1], "springConstant": 20 },
            { "lattice": [4, 4, 4], "position": [0, -1, 0], "scale": 2, "fixed": true }
          ]})");
        const SimRun run = RunSim({"--scene", m_scene, "--steps", "200"});
        EXPECT_EQ(run.status, 0) << run.err;
        double lowest = 1e9;
        const std::vector<std::string> lines = Lines(run.out);
        for (std::size_t k = 1; k < lines.size() && k <= 27; ++k) { // the first body's nodes
            std::vector<std::string> fields;
            std::stringstream row(lines[k]);
            for (std::string field; std::getline(row, field, ',');) {
                fields.push_back(field);
            }
            lowest = std::min(lowest, std::stod(fields.at(5))); // step,time,node,body,x,y
        }
        return lowest;
    };
    // The fixed lattice's top is at y = -1 + 2 * 0.75; nodes at the gap above it.
    const double top = -1.0 + 2 * 0.75;
    EXPECT_GT(lowestOfFirstBody(""), top);
    EXPECT_LT(lowestOfFirstBody(R"("contact": false, )"), top - 1.0);
}

// The gall bladder's file holds its neck fixed; "free" lets every node move.
TEST_F(SimScene, AFreeBodyKeepsNoFixedNode) {
    const auto fixedNodes = [&](const std::string& free) {
        WriteFile(m_scene, R"({"bodies": [{ "file": ")" + std::string(GELVORA_SOURCE_DATA_DIR) +
                               R"(/gall bladder (full).dat")" + free + R"( }]})");
        const SimRun run = RunSim({"--scene", m_scene});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        return std::count_if(lines.begin() + 1, lines.end(),
                             [](const std::string& line) { return line.ends_with(",1"); });
    };
    EXPECT_EQ(fixedNodes(""), 12);
    EXPECT_EQ(fixedNodes(R"(, "free": true)"), 0);
}

// Springs beside finite elements, the same lattice set down on the floor
// under 9.81 m/s^2: the springs' body is pressed flat, the elastic one keeps
// its height.
TEST_F(SimScene, AnElasticBodyKeepsItsShapeBesideASpringOne) {
    WriteFile(m_scene, R"({"integrator": "implicit", "gravity": 9.81, "floor": -2.0,
        "contact": false, "bodies": [
        { "lattice": [4, 4, 4], "position": [-2, -1.2, 0] },
        { "lattice": [4, 4, 4], "position": [2, -1.2, 0], "material": "fem", "young": 2e6,
          "poisson": 0.4, "density": 900 }
      ]})");
    const SimRun run = RunSim({"--scene", m_scene, "--steps", "60"});
    ASSERT_EQ(run.status, 0) << run.err;
    double low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
    const std::vector<std::string> lines = Lines(run.out);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> fields;
        std::stringstream row(lines[k]);
        for (std::string field; std::getline(row, field, ',');) {
            fields.push_back(field);
        }
        const int body = std::stoi(fields.at(3));
        const double y = std::stod(fields.at(5)); // step,time,node,body,x,y
        low[body] = std::min(low[body], y);
        high[body] = std::max(high[body], y);
    }
    EXPECT_LT(high[0] - low[0], 0.5);  // of 1.5 m: the springs give way
    EXPECT_GT(high[1] - low[1], 1.45); // within 5 % of it
}

// A bad scene is refused before anything is written, naming the file and the key.
TEST_F(SimScene, BadScenesAreRefusedByKey) {
    const std::string missing = m_dir.File("nowhere.stl");
    const struct {
        const char* text;
        std::vector<std::string> options;
        std::vector<std::string> named; // in the message
    } cases[] = {
        // an unknown key of the world, and of a body
        {R"({"colour": 1, "bodies": [{"lattice": [2, 2, 2]}]})", {}, {"colour: unknown key"}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "colour": "red"}]})",
         {},
         {"bodies[0].colour: unknown key"}},
        // wrong types
        {R"({"timeIncrement": "fast", "bodies": [{"lattice": [2, 2, 2]}]})",
         {},
         {"timeIncrement: expected a number"}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "position": [1, 2]}]})",
         {},
         {"bodies[0].position: expected an array of three numbers"}},
        {R"({"bodies": [{"lattice": [2, 2.5, 2]}]})", {}, {"bodies[0].lattice[1]"}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "fixed": 1}]})", {}, {"bodies[0].fixed"}},
        {R"({"bodies": {"lattice": [2, 2, 2]}})", {}, {"bodies: expected an array"}},
        {R"({"contact": "yes", "bodies": [{"lattice": [2, 2, 2]}]})",
         {},
         {"contact: expected true or false"}},
        {R"({"friction": -0.5, "bodies": [{"lattice": [2, 2, 2]}]})",
         {},
         {"friction: must not be below 0"}},
        // no source, two sources
        {R"({"bodies": [{"lattice": [2, 2, 2]}, {"scale": 2}]})", {}, {"bodies[1]: needs exactly"}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "file": "a.stl"}]})", {}, {"bodies[0]: needs"}},
        // a missing file, named with its key and its path
        {R"({"bodies": [{"lattice": [2, 2, 2]}, {"file": "nowhere.stl"}]})",
         {},
         {"bodies[1].file: ", missing}},
        // a body outside the memory budget, alone and together with the others (each
        // 40³ lattice needs about 103 MiB)
        {R"({"bodies": [{"lattice": [300, 300, 300]}]})",
         {"--max-memory", "64M"},
         {"bodies[0].lattice: ", "memory budget"}},
        {R"({"bodies": [{"lattice": [40, 40, 40]}, {"lattice": [40, 40, 40]}]})",
         {"--max-memory", "150M"},
         {"bodies[1].lattice: ", "memory budget"}},
        // the elastic material's keys
        {R"({"bodies": [{"lattice": [2, 2, 2], "material": "clay"}]})",
         {},
         {"bodies[0].material: expected \"springs\" or \"fem\""}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "young": 1e6}]})", {}, {"without \"material\""}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "material": "fem", "poisson": 0.5}]})",
         {},
         {"bodies[0].poisson: must lie between -1 and 0.5"}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "material": "fem", "mass": 1}]})",
         {},
         {"bodies[0]: gives \"mass\""}},
        {R"({"bodies": [{"lattice": [2, 2, 2], "material": "fem", "scale": 2}]})",
         {},
         {"bodies[0]: gives \"scale\""}},
        // with contact on, a body that starts inside another
        {R"({"bodies": [{"lattice": [3, 3, 3], "position": [0, 0, 0]},
                        {"lattice": [2, 2, 2], "position": [0.3, 0.3, 0.3], "scale": 0.3}]})",
         {},
         {"bodies[1]: starts inside bodies[0]; with contact on"}},
        // not JSON at all
        {R"({"bodies": [)", {}, {"not JSON"}},
        {R"({"gravity": 1E777, "bodies": [{"lattice": [2, 2, 2]}]})", {}, {"not JSON"}},
    };
    for (const auto& c : cases) {
        WriteFile(m_scene, c.text);
        std::vector<std::string> args = {"--scene", m_scene, "--steps", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const SimRun run = RunSim(args);
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_TRUE(run.out.empty()) << c.text;
        EXPECT_NE(run.err.find("gelvora-sim: " + m_scene + ": "), std::string::npos)
            << c.text << "\n"
            << run.err;
        for (const std::string& named : c.named) {
            EXPECT_NE(run.err.find(named), std::string::npos) << c.text << "\n" << run.err;
        }
    }
}

} // namespace
