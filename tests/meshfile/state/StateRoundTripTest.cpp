// A state read back from its text is the saved state, bit for bit.
#include "StateCompare.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "network/Spring.h"
#include "network/integrate/Integrator.h"

#include <bit>
#include <cfloat>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Floats are compared as their 32-bit patterns: == would take -0.0f for 0.0f and would reject a
// NaN that came back unchanged. The enum parameters.integrator is not compared here;
// KeepTheIntegrator checks it.
void ExpectSameSettings(const StateSettings& a, const StateSettings& b) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const SimulationParameters& p = a.parameters;
    const SimulationParameters& q = b.parameters;
    EXPECT_EQ(p.diagonalSprings, q.diagonalSprings);
    EXPECT_EQ(p.sizeX, q.sizeX);
    EXPECT_EQ(p.sizeY, q.sizeY);
    EXPECT_EQ(p.sizeZ, q.sizeZ);
    // Only the first pair names its type. It fixes the element type of the list, and the bare
    // brace pairs after it convert to that. A new float setting needs its own pair here, or a loss
    // of it in the text goes unnoticed.
    for (const auto& [x, y] : {std::pair{p.nodeMass, q.nodeMass},
                               {p.springConstant, q.springConstant},
                               {p.damping, q.damping},
                               {p.preTension, q.preTension},
                               {p.timeIncrement, q.timeIncrement},
                               {a.nodeSize, b.nodeSize},
                               {p.minNodeForce, q.minNodeForce},
                               {p.gravity, q.gravity},
                               {p.drag, q.drag},
                               {p.tearStrain, q.tearStrain},
                               {p.friction, q.friction},
                               {p.contactThickness, q.contactThickness},
                               {a.time, b.time}}) {
        EXPECT_EQ(bits(x), bits(y));
    }
    EXPECT_EQ(p.contact, q.contact);
    EXPECT_EQ(a.integrator, b.integrator);
    // ASSERT leaves this helper before the optionals are dereferenced when just one of them holds
    // a value. It does not end the calling test, which runs on after the call.
    ASSERT_EQ(a.floorHeight.has_value(), b.floorHeight.has_value());
    if (a.floorHeight) {
        EXPECT_EQ(bits(*a.floorHeight), bits(*b.floorHeight));
    }
    EXPECT_EQ(a.textureFile, b.textureFile);
}

class StateRoundTrip : public ::testing::TestWithParam<StateScene> {};

// Checks the trip twice: once by comparing the loaded mesh and settings with the saved ones, and
// once by writing the loaded state again. The second text must equal the first character for
// character, so it also covers what the two comparisons do not look at.
TEST_P(StateRoundTrip, ReadsBackEveryFieldAndListOrderAndWritesTheSameText) {
    SceneUnderTest scene = MakeScene(GetParam(), 7, 1);
    const std::string text = FormatState(scene.Mesh(), scene.settings);
    const LoadedState loaded = ParseState(text);
    ASSERT_EQ(loaded.error, "");
    // Must come before the dereferences below, which would be undefined on a null mesh.
    ASSERT_NE(loaded.mesh, nullptr);
    EXPECT_EQ(FirstDifference(scene.Mesh(), *loaded.mesh), "");
    ExpectSameSettings(scene.settings, loaded.settings);
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), text);
}

// The last argument names each instance after its scene, so a failure shows the scene instead of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Scenes, StateRoundTrip,
                         ::testing::Values(StateScene::Crash, StateScene::GallBladder,
                                           StateScene::DetachedLattice),
                         [](const auto& info) { return std::string(SceneName(info.param)); });

// Values whose text is easy to get wrong: signed zero, subnormals, extremes,
// values that need all nine digits; and settings of every kind.
TEST(StateRoundTripValues, KeepTheirBits) {
    SceneUnderTest scene = MakeScene(StateScene::DetachedLattice, 0, 1);
    CMesh& mesh = scene.Mesh();
    // 16777217 is 2^24 + 1, which a float cannot hold, so it is stored as 16777216. 1e-38f lies
    // below FLT_MIN and is therefore subnormal.
    const float values[] = {-0.0f,    FLT_TRUE_MIN, -FLT_MIN, FLT_MAX,     -FLT_MAX,
                            1.0f / 3, 16777217.0f,  1e-38f,   0.1f + 0.2f, 123456.789f};
    // Runs on across nodes and springs, wrapping around the ten values. The first node gets -0.0f,
    // FLT_TRUE_MIN and -FLT_MIN as its position, the next three as velocity, three more as total
    // force and 123456.789f as last force magnitude. A node alone uses up exactly ten, so it is
    // the two values per listed spring that shift the start for the nodes after it.
    int at = 0;
    for (std::int32_t n = 0; n < mesh.m_nodeCount; ++n) {
        CNode& node = mesh.Nodes()[n];
        for (CVectorView* v : {&node.m_position, &node.m_velocity, &node.m_totalForce}) {
            for (int axis = 0; axis < 3; ++axis) {
                (*v)[axis] = values[at++ % std::size(values)];
            }
        }
        node.m_lastForceMagnitude = values[at++ % std::size(values)];
        node.m_visited = n % 3 == 0;
        // A spring listed at both of its ends is written twice and keeps the later values. That
        // does no harm, since the comparison is with the mesh as it stands after the loop.
        for (CSpring* spring : node.m_springs) {
            spring->m_restLength = values[at++ % std::size(values)];
            spring->m_force[1] = values[at++ % std::size(values)];
        }
    }
    // No floor, a floor at negative zero and an ordinary one: a missing height must stay distinct
    // from a height of zero, and the zero must keep its sign.
    for (const std::optional<float> floor :
         {std::optional<float>{}, std::optional<float>{-0.0f}, std::optional<float>{-2.01f}}) {
        scene.settings.floorHeight = floor;
        // Rounds to the smallest subnormal float, about 1.4e-45, so a reader or writer that
        // flushes subnormals to zero fails here.
        scene.settings.time = 1e-45f;
        // The bytes C3 BC are one non-ASCII letter in UTF-8. The characters after it have a
        // meaning in XML-like markup, so they come back only if they are escaped on writing and
        // unescaped on reading.
        scene.settings.textureFile = "Gewebe \xC3\xBC <&\"'>.bmp";
        scene.settings.parameters.diagonalSprings = false;
        // No lattice has this size. It must come back as a plain setting, while the mesh is still
        // read with the nodes it really has.
        scene.settings.parameters.sizeX = -3;
        scene.settings.parameters.preTension = -0.0f;
        const LoadedState loaded = ParseState(FormatState(mesh, scene.settings));
        ASSERT_EQ(loaded.error, "");
        EXPECT_EQ(FirstDifference(mesh, *loaded.mesh), "");
        ExpectSameSettings(scene.settings, loaded.settings);
    }
}

// Every integrator's name reads back, and the loaded parameters step with it.
TEST(StateRoundTripValues, KeepTheIntegrator) {
    SceneUnderTest scene = MakeScene(StateScene::Crash, 3, 1);
    for (const Integrator integrator : {Integrator::Explicit, Integrator::Symplectic,
                                        Integrator::Implicit, Integrator::Projective}) {
        // Only the name is changed. The enum in the scene's own parameters stays the same through
        // the loop, so the loaded enum checked below can match all four cases only if it is
        // derived from the name.
        scene.settings.integrator = std::string(IntegratorName(integrator));
        const LoadedState loaded = ParseState(FormatState(scene.Mesh(), scene.settings));
        ASSERT_EQ(loaded.error, "") << scene.settings.integrator;
        EXPECT_EQ(loaded.settings.integrator, scene.settings.integrator);
        EXPECT_EQ(loaded.settings.parameters.integrator, integrator);
    }
}

// Gravity, drag and the tear strain read back; a state without them (an
// older file) has none of them, and no tear strain is stored as none.
TEST(StateRoundTripValues, KeepTheFieldForcesAndTheTearStrain) {
    SceneUnderTest scene = MakeScene(StateScene::Crash, 3, 1);
    SimulationParameters& p = scene.settings.parameters;
    p.gravity = 9.81f;
    p.drag = -0.0f;
    p.tearStrain = 0.3f;
    scene.settings.nodeSize = 0.07f; // the drawing's, kept with the state
    const std::string text = FormatState(scene.Mesh(), scene.settings);
    LoadedState loaded = ParseState(text);
    ASSERT_EQ(loaded.error, "");
    ExpectSameSettings(scene.settings, loaded.settings);

    // Infinity stands for a mesh that does not tear. It is left out of the text, and the reader
    // must put it back when the entry is absent.
    p.tearStrain = std::numeric_limits<float>::infinity();
    const std::string untorn = FormatState(scene.Mesh(), scene.settings);
    EXPECT_EQ(untorn.find("parameterTearStrain"), std::string::npos);
    loaded = ParseState(untorn);
    ASSERT_EQ(loaded.error, "");
    ExpectSameSettings(scene.settings, loaded.settings);

    std::string older = untorn;
    for (const std::string name : {"parameterGravity", "parameterDrag"}) {
        // Finds the start of the opening tag, so that the whole element can be cut out and not
        // just its name.
        const std::size_t at = older.find("<DataArray type=\"Float32\" Name=\"" + name);
        ASSERT_NE(at, std::string::npos) << name;
        // The 13 is the length of the closing tag, 12 characters, plus its newline. With the
        // element at 100 and its closing tag at 160, 160 + 13 - 100 = 73 characters go.
        older.erase(at, older.find("</DataArray>\n", at) + 13 - at);
    }
    loaded = ParseState(older);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.parameters.gravity, 0.0f);
    // The text held -0.0f for drag before the cut. Comparing bits shows that the result is the
    // default positive zero; a plain == 0.0f would accept either sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.settings.parameters.drag), 0u);
    EXPECT_EQ(loaded.settings.parameters.tearStrain, std::numeric_limits<float>::infinity());
}

// Contact and its values read back; a state without contact (any older
// file) writes none of them and reads back without contact.
TEST(StateRoundTripValues, KeepContactOnlyWhereItIsOn) {
    SceneUnderTest scene = MakeScene(StateScene::Crash, 3, 1);
    SimulationParameters& p = scene.settings.parameters;
    // Taken before contact is switched on. The search for the bare word covers every entry with
    // "Contact" in its name.
    const std::string without = FormatState(scene.Mesh(), scene.settings);
    EXPECT_EQ(without.find("Contact"), std::string::npos);
    p.contact = true;
    p.friction = 0.55f;
    p.contactThickness = 0.2f;
    const std::string with = FormatState(scene.Mesh(), scene.settings);
    const LoadedState loaded = ParseState(with);
    ASSERT_EQ(loaded.error, "");
    ExpectSameSettings(scene.settings, loaded.settings);
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), with);
    const LoadedState older = ParseState(without);
    ASSERT_EQ(older.error, "");
    EXPECT_FALSE(older.settings.parameters.contact);
}

// A mesh without nodes must load without an error and give a mesh object with a count of zero, not
// a null pointer.
TEST(StateRoundTripValues, EmptyMeshIsAState) {
    const CMesh mesh(0, 0, 0, 1.0f);
    const LoadedState loaded = ParseState(FormatState(mesh, {}));
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.mesh->m_nodeCount, 0);
}

} // namespace
