// A state keeps an elastic body whole: its material, elements, rest shape and
// rotations, so that loading and stepping on continues the run bit for bit;
// elastic parts that do not fit the mesh are refused by name.
#include "StateCompare.h"
#include "meshfile/state/StateFile.h"
#include "network/Mesh.h"
#include "network/fem/ElasticElements.h"
#include "tests/network/fem/FemBodies.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// The state is saved after some steps, so it is taken from a body in motion, and the steps that
// follow give a lost value the chance to show in the result.
constexpr int kStepsBefore = 5;
constexpr int kStepsAfter = 6;

// The integrator is stored twice, as the enum in the parameters and as a name in the settings.
// Both come from the one argument, and a change must keep them in agreement.
StateSettings ElasticSettings(Integrator integrator) {
    fem::Material m;
    m.young = 2.0e5;
    m.poisson = 0.3;
    m.density = 900.0;
    m.massDamping = 0.25;
    m.stiffnessDamping = 0.002;
    StateSettings settings;
    settings.parameters = femtest::ElasticLattice(5, 4, 3, 0.1f, m);
    settings.parameters.integrator = integrator;
    // Explicit integration is stable only below a step size that shrinks as the material gets
    // stiffer, so it gets a step 20 times smaller than the others.
    settings.parameters.timeIncrement = integrator == Integrator::Explicit ? 5e-4f : 0.01f;
    settings.parameters.gravity = 9.81f;
    settings.integrator = std::string(IntegratorName(integrator));
    return settings;
}

// Builds the mesh from the settings and then disturbs it with fixed nodes, a turn and a force on
// one node, so that the state has more to carry than a body at rest. The lattice has 5*4*3 = 60
// nodes, which makes index 37 valid.
std::unique_ptr<CMesh> ElasticMesh(const StateSettings& settings, int threads) {
    std::unique_ptr<CMesh> mesh = NewLatticeFrom(settings.parameters);
    femtest::FixFirstLayer(*mesh);
    mesh->Rotate(0.0f, 0.0f, 15.0f); // rotations away from the rest shape's
    mesh->Nodes()[37].m_externalForce.Set(0.0f, 3.0f, -1.0f);
    mesh->SetStepThreads(threads);
    return mesh;
}

// Advances mesh and clock together. The time must move along because FormatState writes the
// settings too, and the test compares the texts of two runs stepped through here.
void StepOn(CMesh& mesh, StateSettings& settings, int steps) {
    const StepRequest request = StepRequestFor(settings.parameters, settings.floorHeight);
    for (int s = 0; s < steps; ++s) {
        mesh.Advance(request);
        settings.time += settings.parameters.timeIncrement;
    }
}

class ElasticState : public ::testing::TestWithParam<std::tuple<Integrator, int>> {};

// One body runs 5 steps and is saved; the text is loaded into a second mesh, and both then run 6
// more steps. The two must agree in every bit compared, with the same integrator and thread count.
TEST_P(ElasticState, SteppingTheLoadedStateMatchesSteppingOn) {
    const auto [integrator, threads] = GetParam();
    StateSettings settings = ElasticSettings(integrator);
    const std::unique_ptr<CMesh> running = ElasticMesh(settings, threads);
    StepOn(*running, settings, kStepsBefore);
    const std::string saved = FormatState(*running, settings);
    LoadedState loaded = ParseState(saved);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.parameters.material, fem::MaterialKind::Elastic);
    EXPECT_EQ(loaded.settings.parameters.elastic, settings.parameters.elastic);
    // Asserted because the next line follows this pointer.
    ASSERT_NE(loaded.mesh->Elastic(), nullptr);
    EXPECT_EQ(loaded.mesh->Elastic()->Elements().size(), running->Elastic()->Elements().size());
    // Writing the loaded state again before any step separates the causes: a failure here lies in
    // writing or reading, one further down may lie in the stepping.
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), saved);

    // The thread count is set on the loaded mesh by hand so that both runs step under the same
    // conditions.
    loaded.mesh->SetStepThreads(threads);
    StepOn(*running, settings, kStepsAfter);
    StepOn(*loaded.mesh, loaded.settings, kStepsAfter);
    // FirstDifference looks at nodes, springs, lattice data and quads but at no element, so the
    // comparison of the texts below is needed as well.
    EXPECT_EQ(FirstDifference(*running, *loaded.mesh), "");
    // The text holds every element's rotation and every node's state.
    EXPECT_EQ(FormatState(*loaded.mesh, loaded.settings), FormatState(*running, settings));
}

// Four integrators times two thread counts make 8 runs.
INSTANTIATE_TEST_SUITE_P(
    IntegratorsAndThreads, ElasticState,
    ::testing::Combine(::testing::Values(Integrator::Explicit, Integrator::Symplectic,
                                         Integrator::Implicit, Integrator::Projective),
                       ::testing::Values(1, 8)),
    [](const auto& info) {
        // The name is joined with an underscore because GoogleTest takes just letters, digits and
        // underscores in the name of a parameterised test.
        return std::string(IntegratorName(std::get<0>(info.param))) + "_" +
               std::to_string(std::get<1>(info.param)) + "Threads";
    });

// A springs body writes none of the elastic arrays: its state is as it was.
TEST(ElasticStateFields, SpringsWriteNone) {
    CMesh mesh(2, 2, 1, 0.2f);
    mesh.BuildLattice(true, 1.5f, 0.4f, 0.0f);
    const std::string text = FormatState(mesh, StateSettings{});
    for (const char* name : {"parameterMaterial", "parameterYoung", "elasticMaterials",
                             "elementNodes", "parameterLatticeSpacing"}) {
        // This searches the whole text, so the name may not occur in it anywhere, not even as part
        // of a longer array name.
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    }
}

// Works on its own copy of the text. If `from` is absent, the EXPECT records a failure and the
// text comes back unchanged, so a row that no longer matches the written layout is noticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The first tuple (line) of the array `name` replaced by `values`.
std::string WithFirstTuple(const std::string& text, const std::string& name,
                           const std::string& values) {
    // The search includes the quotes, so a longer name that merely begins with `name` does not
    // match.
    const std::size_t array = text.find("Name=\"" + name + "\"");
    EXPECT_NE(array, std::string::npos) << name;
    // The values begin after the tag's closing bracket and the line break, hence the 2. The tuple
    // runs to the next line break: for elementNodes all four numbers of element 0 are replaced at
    // once.
    const std::size_t start = text.find(">\n", array) + 2;
    const std::size_t end = text.find('\n', start);
    std::string out = text;
    return out.replace(start, end - start, values);
}

TEST(ElasticStateFields, PartsThatDoNotFitAreRefusedByName) {
    StateSettings settings = ElasticSettings(Integrator::Symplectic);
    const std::unique_ptr<CMesh> mesh = ElasticMesh(settings, 1);
    const std::string good = FormatState(*mesh, settings);
    // The unchanged text must load; otherwise the refusals below could have a cause other than the
    // one part each row changes.
    ASSERT_EQ(ParseState(good).error, "");
    // Each row changes one thing. Node 60 is the first index out of range, as 60 nodes are
    // numbered 0 to 59. The rotation "2 0 0 0" has length 2, where a rotation needs length 1. A
    // Poisson ratio of 0.5 means an incompressible material, for which the factor 1 - 2*0.5 in the
    // elastic law becomes 0. Renaming an array serves to make it missing while the file stays well
    // formed.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a node out of range", WithFirstTuple(good, "elementNodes", "60 1 2 3"),
         "elementNodes of FieldData: '60' is not a valid value"},
        {"a node twice", WithFirstTuple(good, "elementNodes", "3 3 1 2"),
         "element 0 has a node twice"},
        {"an unknown material index", WithFirstTuple(good, "elementMaterial", "1"),
         "elementMaterial of FieldData: '1'"},
        {"no volume", WithFirstTuple(good, "elementVolume", "0"),
         "element 0 has no valid rest shape"},
        {"a rest shape not finite",
         WithFirstTuple(good, "elementRestInverse", "inf 0 0 0 1 0 0 0 1"),
         "element 0 has no valid rest shape"},
        {"a rotation of length 2", WithFirstTuple(good, "elementRotation", "2 0 0 0"),
         "element 0 has no valid rotation"},
        {"an unstable material", WithFirstTuple(good, "elasticMaterials", "-1 0.3 900 0.25 0.002"),
         "elastic material 0 is not a stable material"},
        {"no materials", Replaced(good, "Name=\"elasticMaterials\"", "Name=\"otherMaterials\""),
         "the elements have no valid elasticMaterials"},
        {"a rotation missing", Replaced(good, "Name=\"elementRotation\"", "Name=\"turn\""),
         "no array elementRotation"},
        {"single precision",
         Replaced(good, "\"Float64\" Name=\"elementVolume\"", "\"Float32\" Name=\"elementVolume\""),
         "elementVolume of FieldData is Float32, not Float64"},
        {"an unknown parameter material", WithFirstTuple(good, "parameterMaterial", "119"),
         "unknown material 'wem'"},
        {"a parameter Poisson ratio of 0.5", WithFirstTuple(good, "parameterPoisson", "0.5"),
         "the parameters' elastic material is not a stable material"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        const LoadedState refused = ParseState(bad.text);
        EXPECT_EQ(refused.mesh, nullptr);
        // A part of the message is enough, but it must name the part at fault, so a refusal for
        // another reason fails the row.
        EXPECT_NE(refused.error.find(bad.message), std::string::npos) << refused.error;
    }
}

} // namespace
