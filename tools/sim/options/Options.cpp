/*
 * Turns the arguments of a headless run into a ParsedCommandLine: a command, its options or files,
 * and an error text that is empty on success. ParseCommandLine looks each name up in kOptions,
 * checks that enough values follow and hands them to the row's apply function, which converts them
 * with the readers and writes into SimOptions. The first error ends the parse. Once the options
 * are read, CheckCombination looks for conflicts, going by the ...Given flags and by values that
 * differ from their defaults. --check and --decode-bmp go through ParseStandaloneCommand instead,
 * which does not call CheckCombination.
 */
#include "tools/sim/options/Options.h"

#include "meshfile/import/Import.h"
#include "network/integrate/IntegratorTable.h"
#include "tools/sim/options/NumberParsing.h"
#include "tools/sim/outputfiles/OutputPattern.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace {

using Values = std::span<const std::string>;

std::string Quoted(std::string_view token) {
    return "'" + std::string(token) + "'";
}

// Each reader returns an empty string on success, else what is wrong with the token.
std::string ReadFloat(const std::string& token, float& out) {
    const std::optional<float> value = ParseFloat(token);
    if (!value) {
        return Quoted(token) + " is not a finite number";
    }
    // Written only on success, so a rejected token leaves the caller's value as it was.
    out = *value;
    return {};
}

std::string ReadPositiveFloat(const std::string& token, float& out) {
    float value = 0.0f;
    if (std::string error = ReadFloat(token, value); !error.empty()) {
        return error;
    }
    // The value sits in a local until it has passed this test, so out never receives zero or a
    // negative number.
    if (!(value > 0.0f)) {
        return Quoted(token) + " must be greater than 0";
    }
    out = value;
    return {};
}

std::string ReadInteger(const std::string& token, std::int64_t minimum, std::int64_t& out) {
    const std::optional<std::int64_t> value = ParseInteger(token);
    if (!value) {
        return Quoted(token) + " is not a whole number";
    }
    // The minimum itself is allowed: --steps passes 0 and accepts 0, --every passes 1 and refuses
    // it.
    if (*value < minimum) {
        return Quoted(token) + " must be at least " + std::to_string(minimum);
    }
    out = *value;
    return {};
}

// A node index; its upper bound is checked once the mesh exists.
std::string ReadNodeIndex(const std::string& token, std::int64_t& out) {
    // The sign is not tested here either: -1 parses and is stored as given.
    const std::optional<std::int64_t> value = ParseInteger(token);
    if (!value) {
        return Quoted(token) + " is not a node index";
    }
    out = *value;
    return {};
}

std::string ReadFileName(const std::string& token, std::string& out) {
    // An empty path in SimOptions stands for an option that was not given, so an empty token must
    // not pass as a name.
    if (token.empty()) {
        return "the file name is empty";
    }
    out = token;
    return {};
}

// Reads three sizes of at least 1 and stores them only when all three parse and their product fits
// the mesh's node count.
std::string ApplyLattice(SimOptions& options, Values values) {
    std::int64_t sizes[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::string error = ReadInteger(values[axis], 1, sizes[axis]); !error.empty()) {
            return error;
        }
    }
    // The node count is a 32-bit int in the mesh.
    constexpr std::int64_t kMaxNodes = std::numeric_limits<std::int32_t>::max();
    // Divides instead of multiplying all three, so no step can overflow; the sizes are at least 1,
    // so no division is by zero. The product on the right is formed only after the left test has
    // bounded it. With 2000 2000 1000, 2000 is below 2147483647 / 2000 = 1073741, but 4000000
    // exceeds 2147483647 / 1000 = 2147483, so the lattice is refused.
    if (sizes[0] > kMaxNodes / sizes[1] || sizes[0] * sizes[1] > kMaxNodes / sizes[2]) {
        return "lattice " + values[0] + "x" + values[1] + "x" + values[2] + " has too many nodes";
    }
    options.latticeGiven = true;
    // The casts lose nothing: as the other two sizes are at least 1, each size is itself no larger
    // than kMaxNodes.
    options.parameters.sizeX = static_cast<std::int32_t>(sizes[0]);
    options.parameters.sizeY = static_cast<std::int32_t>(sizes[1]);
    options.parameters.sizeZ = static_cast<std::int32_t>(sizes[2]);
    return {};
}

std::string ApplyNoDiagonals(SimOptions& options, Values) {
    // Counts as a lattice option even without --lattice, so CheckCombination refuses it next to a
    // mesh file, a scene or a demonstration.
    options.latticeGiven = true;
    options.parameters.diagonalSprings = false;
    return {};
}

std::string ApplyMass(SimOptions& options, Values values) {
    // The flag may go up before the value is read, because a bad value ends the whole parse. It is
    // needed since a mass equal to the default could not be told from one that was never given.
    options.massGiven = true;
    return ReadPositiveFloat(values[0], options.parameters.nodeMass);
}
std::string ApplySpringConstant(SimOptions& options, Values values) {
    // Shared with --damping and --pre-tension: CheckCombination accepts or refuses the three
    // together and needs no separate flags.
    options.springValuesGiven = true;
    return ReadFloat(values[0], options.parameters.springConstant);
}
std::string ApplyDamping(SimOptions& options, Values values) {
    options.springValuesGiven = true;
    return ReadFloat(values[0], options.parameters.damping);
}
std::string ApplyPreTension(SimOptions& options, Values values) {
    options.springValuesGiven = true;
    return ReadFloat(values[0], options.parameters.preTension);
}
std::string ApplyTimeIncrement(SimOptions& options, Values values) {
    // Kept apart from the value because a loaded state brings its own increment, which only a
    // given one replaces.
    options.timeIncrementGiven = true;
    return ReadPositiveFloat(values[0], options.parameters.timeIncrement);
}
std::string ApplyMinNodeForce(SimOptions& options, Values values) {
    options.minNodeForceGiven = true;
    return ReadFloat(values[0], options.parameters.minNodeForce);
}

std::string ApplyTearStrain(SimOptions& options, Values values) {
    float strain = 0.0f;
    if (std::string error = ReadFloat(values[0], strain); !error.empty()) {
        return error;
    }
    // Zero is allowed here, unlike in ReadPositiveFloat, hence the separate test.
    if (!(strain >= 0.0f)) {
        return Quoted(values[0]) + " must be at least 0";
    }
    options.parameters.tearStrain = strain;
    options.tearStrainGiven = true;
    return {};
}

// STEP PX PY PZ NX NY NZ: the plane through P with normal N.
std::string ApplyCut(SimOptions& options, Values values) {
    // Filled locally and appended at the end, so a cut with one bad value never reaches
    // options.cuts. Each further --cut adds another.
    ScheduledCut cut;
    if (std::string error = ReadInteger(values[0], 0, cut.afterStep); !error.empty()) {
        return error;
    }
    float numbers[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (std::string error = ReadFloat(values[1 + i], numbers[i]); !error.empty()) {
            return error;
        }
    }
    // The first three numbers are the point, the last three the normal. "--cut 10 0 0.5 0 0 1 0"
    // cuts after step 10 through (0, 0.5, 0) with normal (0, 1, 0).
    for (int axis = 0; axis < 3; ++axis) {
        cut.plane.point[axis] = numbers[axis];
        cut.plane.normal[axis] = numbers[3 + axis];
    }
    const double* n = cut.plane.normal;
    // Only an exactly zero normal is refused. Any other length passes and is stored unscaled, so 0
    // 0 2 stays 0 0 2.
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) {
        return "the normal " + values[4] + " " + values[5] + " " + values[6] + " has no direction";
    }
    options.cuts.push_back(cut);
    return {};
}

std::string ApplyDensity(SimOptions& options, Values values) {
    // Has its own flag, apart from importGiven, because a density also suits a lattice of the
    // elastic material, where the other import options are refused.
    options.densityGiven = true;
    if (std::string error = ReadPositiveFloat(values[0], options.import.density); !error.empty()) {
        return error;
    }
    // Both places get the value because the options may come in any order: --material fem can
    // still follow, and only CheckCombination knows the final material.
    options.parameters.elastic.density = options.import.density;
    return {};
}

std::string ApplyMaterial(SimOptions& options, Values values) {
    const std::optional<fem::MaterialKind> kind = fem::MaterialFromName(values[0]);
    if (!kind) {
        return Quoted(values[0]) + " is not a material (springs or fem)";
    }
    // No flag is raised; CheckCombination reads the material itself once all options are in.
    options.parameters.material = *kind;
    return {};
}

std::string ApplyCompareMaterial(SimOptions& options, Values values) {
    const std::optional<fem::MaterialKind> kind = fem::MaterialFromName(values[0]);
    if (!kind) {
        return Quoted(values[0]) + " is not a material (springs or fem)";
    }
    // Stays an empty optional unless the option is given, which is how CheckCombination knows to
    // ask for --compare.
    options.compareMaterial = *kind;
    return {};
}

// A value of the elastic material, double precision.
std::string ReadElastic(SimOptions& options, const std::string& token, double& out) {
    // The token goes through float before it is widened, so the double carries float rounding: 0.3
    // is stored as about 0.300000012.
    float value = 0.0f;
    if (std::string error = ReadFloat(token, value); !error.empty()) {
        return error;
    }
    options.elasticGiven = true;
    out = static_cast<double>(value);
    return {};
}
std::string ApplyYoung(SimOptions& options, Values values) {
    if (std::string error = ReadElastic(options, values[0], options.parameters.elastic.young);
        !error.empty()) {
        return error;
    }
    // The range is tested after the value has been stored. The returned text makes the parse fail,
    // so a caller that checks the error first does not run with it.
    return options.parameters.elastic.young > 0.0 ? ""
                                                  : Quoted(values[0]) + " must be greater than 0";
}
std::string ApplyPoisson(SimOptions& options, Values values) {
    if (std::string error = ReadElastic(options, values[0], options.parameters.elastic.poisson);
        !error.empty()) {
        return error;
    }
    // Both ends are excluded because isotropic elasticity divides by 1 + nu and 1 - 2 nu, which
    // vanish there. The test sees the value rounded to float: 0.49999999 becomes 0.5 and is
    // refused.
    const double nu = options.parameters.elastic.poisson;
    return nu > -1.0 && nu < 0.5
               ? ""
               : Quoted(values[0]) + " must lie between -1 and 0.5 (both excluded)";
}
std::string ApplyMassDamping(SimOptions& options, Values values) {
    if (std::string error = ReadElastic(options, values[0], options.parameters.elastic.massDamping);
        !error.empty()) {
        return error;
    }
    // Zero is accepted and means no damping of this kind.
    return options.parameters.elastic.massDamping >= 0.0
               ? ""
               : Quoted(values[0]) + " must not be negative";
}
std::string ApplyStiffnessDamping(SimOptions& options, Values values) {
    if (std::string error =
            ReadElastic(options, values[0], options.parameters.elastic.stiffnessDamping);
        !error.empty()) {
        return error;
    }
    return options.parameters.elastic.stiffnessDamping >= 0.0
               ? ""
               : Quoted(values[0]) + " must not be negative";
}
std::string ApplySpacing(SimOptions& options, Values values) {
    // Treated as a lattice option, so it meets the same conflicts as --lattice in
    // CheckCombination.
    options.latticeGiven = true;
    return ReadPositiveFloat(values[0], options.parameters.latticeSpacing);
}
std::string ApplyFixBox(SimOptions& options, Values values) {
    std::array<float, 6> box{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (std::string error = ReadFloat(values[i], box[i]); !error.empty()) {
            return error;
        }
    }
    // Repeated --fix-box options add up; a box is appended only after all six bounds have parsed.
    options.fixBoxes.push_back(box);
    return {};
}
std::string ApplyStiffness(SimOptions& options, Values values) {
    options.importGiven = true;
    return ReadPositiveFloat(values[0], options.import.stiffness);
}
std::string ApplyMeshSize(SimOptions& options, Values values) {
    options.importGiven = true;
    // Runs before the range test, so zero and negative sizes get the "greater than 0" message
    // instead of the one below.
    if (std::string error = ReadPositiveFloat(values[0], options.import.meshSize); !error.empty()) {
        return error;
    }
    // Below this a fill would ask for hundreds of millions of tetrahedra.
    constexpr float kSmallestMeshSize = 0.002f;
    // Both limits are included. The token and the constant round to the same float, so "0.002"
    // itself passes.
    if (options.import.meshSize < kSmallestMeshSize || options.import.meshSize > 1.0f) {
        return Quoted(values[0]) + " must lie between 0.002 and 1 (a fraction of the body's size)";
    }
    return {};
}
std::string ApplyKeepUnits(SimOptions& options, Values) {
    options.importGiven = true;
    options.import.keepUnits = true;
    return {};
}

std::string ApplyRotate(SimOptions& options, Values values) {
    std::array<float, 3> angles{};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::string error = ReadFloat(values[axis], angles[axis]); !error.empty()) {
            return error;
        }
    }
    // Set only once all three angles have parsed; a second --rotate replaces the first as a whole.
    options.rotationDegrees = angles;
    return {};
}

std::string ApplyForce(SimOptions& options, Values values) {
    NodeForce force;
    if (std::string error = ReadNodeIndex(values[0], force.node); !error.empty()) {
        return error;
    }
    // Pairs values 1 to 3 with x, y and z, as values[0] is the node. Only the first pair names its
    // type, which gives the list its element type.
    for (auto [index, component] : {std::pair{1, &force.x}, {2, &force.y}, {3, &force.z}}) {
        if (std::string error = ReadFloat(values[index], *component); !error.empty()) {
            return error;
        }
    }
    // Appended without looking for an earlier force on the node, so command-line order is kept for
    // whoever applies them.
    options.forces.push_back(force);
    return {};
}

std::string ApplyPull(SimOptions& options, Values values) {
    // The radius keeps its default here. --grab-radius may come before or after --pull, so
    // ParseCommandLine fills it in after the last option.
    HeldPull pull;
    if (std::string error = ReadNodeIndex(values[0], pull.node); !error.empty()) {
        return error;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        float component = 0.0f;
        if (std::string error = ReadFloat(values[axis + 1], component); !error.empty()) {
            return error;
        }
        pull.target[axis] = static_cast<double>(component);
    }
    // Replaces an earlier --pull, unlike --force and --fix, which collect.
    options.pull = pull;
    return {};
}

std::string ApplyGrabRadius(SimOptions& options, Values values) {
    // Needed besides the value because "--grab-radius 0" equals the default and must still be
    // refused without --pull.
    options.grabRadiusGiven = true;
    if (std::string error = ReadFloat(values[0], options.grabRadius); !error.empty()) {
        return error;
    }
    return options.grabRadius >= 0.0f ? "" : Quoted(values[0]) + " must not be negative";
}

std::string ApplyFix(SimOptions& options, Values values) {
    std::int64_t node = 0;
    if (std::string error = ReadNodeIndex(values[0], node); !error.empty()) {
        return error;
    }
    // Duplicates are kept; the list is simply in command-line order.
    options.fixedNodes.push_back(node);
    return {};
}

std::string ApplyFloor(SimOptions& options, Values values) {
    float height = 0.0f;
    if (std::string error = ReadFloat(values[0], height); !error.empty()) {
        return error;
    }
    // The optional tells a floor at height 0 from no floor at all.
    options.floorHeight = height;
    return {};
}

std::string ApplyThreads(SimOptions& options, Values values) {
    if (std::string error = ReadInteger(values[0], 0, options.threads); !error.empty()) {
        return error;
    }
    // Larger requests are lowered without an error: 1000 becomes 256. Zero passes through and
    // keeps its meaning of a count chosen by the mesh's size.
    options.threads = std::min<std::int64_t>(options.threads, 256);
    return {};
}

std::string ApplySteps(SimOptions& options, Values values) {
    return ReadInteger(values[0], 0, options.steps);
}
std::string ApplyEvery(SimOptions& options, Values values) {
    // The minimum of 1 keeps 0 free for "only the final state", so every > 0 also tells that the
    // option was given.
    return ReadInteger(values[0], 1, options.every);
}

std::string ApplyFormat(SimOptions& options, Values values) {
    const std::string& name = values[0];
    // Names match exactly, so "CSV" is refused. A repeated --format overrides the earlier one.
    if (name == "csv") {
        options.format = OutputFormat::Csv;
    } else if (name == "json") {
        options.format = OutputFormat::Json;
    } else if (name == "vtk") {
        options.format = OutputFormat::Vtk;
    } else {
        return Quoted(name) + " is not one of csv, json, vtk";
    }
    return {};
}

std::string ApplyMesh(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.meshPath);
}

std::string ApplyScene(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.scenePath);
}
std::string ApplySurfaceOut(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.surfacePath);
}

std::string ApplyDemo(SimOptions& options, Values values) {
    options.demo = DemonstrationNamed(values[0]);
    // The lookup result is stored before it is tested; an unknown name leaves demo empty and fails
    // the parse.
    if (!options.demo) {
        return Quoted(values[0]) + " is not one of " + DemonstrationNameList();
    }
    return {};
}

std::string ApplyOut(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.outPath);
}

std::string ApplyEnergy(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.energyPath);
}

std::string ApplyLoadState(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.loadStatePath);
}
std::string ApplySaveState(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.saveStatePath);
}

std::string ApplyReplay(SimOptions& options, Values values) {
    return ReadFileName(values[0], options.replayPath);
}
std::string ApplyUndo(SimOptions& options, Values values) {
    // At least 1, so that undo > 0 in CheckCombination means the option was given.
    return ReadInteger(values[0], 1, options.undo);
}

std::string ApplyMaxMemory(SimOptions& options, Values values) {
    // ParseByteSize never returns 0, so a stored 0 can only mean that no cap was asked for.
    const std::optional<std::uint64_t> bytes = ParseByteSize(values[0]);
    if (!bytes) {
        return Quoted(values[0]) + " is not a size (a whole number of bytes, or with K, M, G or T)";
    }
    options.maxMemory = *bytes;
    return {};
}

// Shared by --integrator and --compare. On an unknown name the message lists the names from
// IntegratorTable, so a new row shows up there without a change here.
std::string ReadIntegrator(const std::string& name, Integrator& out) {
    if (const std::optional<Integrator> integrator = IntegratorFromName(name)) {
        out = *integrator;
        return {};
    }
    std::string message = Quoted(name) + " is not one of ";
    for (const IntegratorRow& row : IntegratorTable()) {
        // Puts a comma before all rows but the first, which is recognised by its integrator; this
        // relies on no later row repeating that value.
        if (row.integrator != IntegratorTable().front().integrator) {
            message += ", ";
        }
        message += row.name;
    }
    return message;
}

std::string ApplyIntegrator(SimOptions& options, Values values) {
    options.integratorGiven = true;
    return ReadIntegrator(values[0], options.parameters.integrator);
}
std::string ApplyCompare(SimOptions& options, Values values) {
    // The starting value is only a placeholder: it is overwritten on success and dropped on
    // failure. options.compare is set last, so it is never filled from a bad name.
    Integrator integrator = Integrator::Explicit;
    if (std::string error = ReadIntegrator(values[0], integrator); !error.empty()) {
        return error;
    }
    options.compare = integrator;
    return {};
}
std::string ApplyGravity(SimOptions& options, Values values) {
    options.gravityGiven = true;
    return ReadFloat(values[0], options.parameters.gravity);
}
std::string ApplyDrag(SimOptions& options, Values values) {
    options.dragGiven = true;
    return ReadFloat(values[0], options.parameters.drag);
}
std::string ApplyContact(SimOptions& options, Values) {
    options.contactGiven = true;
    // There is no option to switch contact off; the flag tells that this setting replaces the one
    // of a scene or a state.
    options.parameters.contact = true;
    return {};
}
std::string ApplyFriction(SimOptions& options, Values values) {
    options.frictionGiven = true;
    if (std::string error = ReadFloat(values[0], options.parameters.friction); !error.empty()) {
        return error;
    }
    // Zero is accepted here, whereas --contact-thickness must be strictly positive.
    if (!(options.parameters.friction >= 0.0f)) {
        return Quoted(values[0]) + " is below 0";
    }
    return {};
}
std::string ApplyContactThickness(SimOptions& options, Values values) {
    options.contactThicknessGiven = true;
    if (std::string error = ReadFloat(values[0], options.parameters.contactThickness);
        !error.empty()) {
        return error;
    }
    if (!(options.parameters.contactThickness > 0.0f)) {
        return Quoted(values[0]) + " is not greater than 0";
    }
    return {};
}
std::string ApplyStableStep(SimOptions& options, Values) {
    options.stableStep = true;
    return {};
}

// One command-line option: its exact name, how many tokens follow it, and the function that reads
// them into SimOptions.
struct OptionRule {
    std::string_view name;
    // Must cover the highest index that apply reads. The apply functions do not check the size of
    // their span; the parsers do it for them from this number.
    int valueCount;
    // Returns an empty string or what is wrong; the parser puts the option's name in front.
    std::string (*apply)(SimOptions&, Values);
};

// Searched from the top for an exact name, so a repeated name would hide the later row. An option
// is known to the parser through its row here, and the order of rows has no other effect.
constexpr OptionRule kOptions[] = {
    {"--mesh", 1, ApplyMesh},
    {"--scene", 1, ApplyScene},
    {"--demo", 1, ApplyDemo},
    {"--lattice", 3, ApplyLattice},
    {"--no-diagonals", 0, ApplyNoDiagonals},
    {"--mass", 1, ApplyMass},
    {"--spring-constant", 1, ApplySpringConstant},
    {"--damping", 1, ApplyDamping},
    {"--pre-tension", 1, ApplyPreTension},
    {"--time-increment", 1, ApplyTimeIncrement},
    {"--min-node-force", 1, ApplyMinNodeForce},
    {"--rotate", 3, ApplyRotate},
    {"--force", 4, ApplyForce},
    {"--fix", 1, ApplyFix},
    {"--pull", 4, ApplyPull},
    {"--grab-radius", 1, ApplyGrabRadius},
    {"--fix-box", 6, ApplyFixBox},
    {"--material", 1, ApplyMaterial},
    {"--compare-material", 1, ApplyCompareMaterial},
    {"--young", 1, ApplyYoung},
    {"--poisson", 1, ApplyPoisson},
    {"--mass-damping", 1, ApplyMassDamping},
    {"--stiffness-damping", 1, ApplyStiffnessDamping},
    {"--spacing", 1, ApplySpacing},
    {"--floor", 1, ApplyFloor},
    {"--steps", 1, ApplySteps},
    {"--cut", 7, ApplyCut},
    {"--tear-strain", 1, ApplyTearStrain},
    {"--threads", 1, ApplyThreads},
    {"--every", 1, ApplyEvery},
    {"--format", 1, ApplyFormat},
    {"--out", 1, ApplyOut},
    {"--energy", 1, ApplyEnergy},
    {"--max-memory", 1, ApplyMaxMemory},
    {"--load-state", 1, ApplyLoadState},
    {"--save-state", 1, ApplySaveState},
    {"--surface-out", 1, ApplySurfaceOut},
    {"--density", 1, ApplyDensity},
    {"--stiffness", 1, ApplyStiffness},
    {"--mesh-size", 1, ApplyMeshSize},
    {"--keep-units", 0, ApplyKeepUnits},
    {"--integrator", 1, ApplyIntegrator},
    {"--gravity", 1, ApplyGravity},
    {"--drag", 1, ApplyDrag},
    {"--stable-step", 0, ApplyStableStep},
    {"--contact", 0, ApplyContact},
    {"--friction", 1, ApplyFriction},
    {"--contact-thickness", 1, ApplyContactThickness},
    {"--compare", 1, ApplyCompare},
    {"--replay", 1, ApplyReplay},
    {"--undo", 1, ApplyUndo},
};

// The options --check takes besides its files.
bool IsCheckOption(std::string_view name) {
    // Each name here needs a row in kOptions, because ReadCheckArguments uses the search result
    // without testing for the end. The rows take at most one value, which its error message also
    // counts on.
    return name == "--format" || name == "--density" || name == "--stiffness" ||
           name == "--mesh-size" || name == "--keep-units";
}

// Conflicts between options that each parsed on their own.
std::string CheckCombination(const SimOptions& options) {
    // The tests run from top to bottom and the first conflict is reported, so their order decides
    // which message a line with several conflicts gets.
    if (options.undo > 0 && options.replayPath.empty()) {
        return "--undo takes back gestures of a lesson: give --replay";
    }
    // Stands before the tests for the other sources of a world, so that --replay with --mesh or
    // --scene is explained in terms of --replay.
    if (!options.replayPath.empty() &&
        (options.demo || options.latticeGiven || !options.meshPath.empty() ||
         !options.scenePath.empty() || !options.loadStatePath.empty() || options.massGiven ||
         options.springValuesGiven || options.steps > 0 || !options.forces.empty() ||
         options.pull || options.grabRadiusGiven || !options.fixedNodes.empty() ||
         !options.cuts.empty() || options.rotationDegrees || options.every > 0 ||
         !options.energyPath.empty() || options.compare || options.stableStep ||
         options.floorHeight || options.tearStrainGiven || options.timeIncrementGiven ||
         options.minNodeForceGiven || options.integratorGiven || options.gravityGiven ||
         options.dragGiven || options.importGiven)) {
        return "--replay brings its world and everything done to it: only --undo, --out, "
               "--format, --save-state, --surface-out, --threads and --max-memory apply";
    }
    if (options.grabRadiusGiven && !options.pull) {
        return "--grab-radius is the reach of --pull's hand: give --pull";
    }
    if (options.compareMaterial && !options.compare) {
        return "--compare-material makes the compared copy of that material: give --compare "
               "with the copy's integrator";
    }
    // Raised for either option; without --compare both are free to use.
    if (options.compare && (options.every > 0 || !options.saveStatePath.empty())) {
        return "--compare writes body A's last state only: --every and --save-state do not apply";
    }
    // --scene is not tested here: together with --load-state it is caught by the next test.
    if (!options.loadStatePath.empty() &&
        (options.demo || options.latticeGiven || !options.meshPath.empty() || options.massGiven ||
         options.springValuesGiven)) {
        return "--load-state brings its own body: --lattice, --no-diagonals, --mesh, --demo, "
               "--mass, --spring-constant, --damping and --pre-tension do not apply";
    }
    if (!options.scenePath.empty() &&
        (options.demo || options.latticeGiven || !options.meshPath.empty() ||
         !options.loadStatePath.empty())) {
        return "--scene brings its own bodies: --lattice, --no-diagonals, --mesh, --demo and "
               "--load-state do not apply";
    }
    if (options.demo && (options.latticeGiven || !options.meshPath.empty())) {
        return "--demo sets up its own mesh: --lattice, --no-diagonals and --mesh do not apply";
    }
    if (!options.meshPath.empty() && options.latticeGiven) {
        return "--mesh reads the mesh from a file: --lattice and --no-diagonals do not apply";
    }
    // The main body's material only; the compared copy may be elastic while this is false.
    const bool elastic = options.parameters.material == fem::MaterialKind::Elastic;
    // An empty compareMaterial compares unequal to Elastic, so without --compare-material the main
    // material alone decides. "--compare explicit --compare-material fem --young 1000" would pass
    // this test on a springs body if the integrator is called explicit.
    if (options.elasticGiven && !elastic && options.compareMaterial != fem::MaterialKind::Elastic) {
        return "--young, --poisson, --mass-damping and --stiffness-damping apply to --material fem "
               "(or --compare-material fem)";
    }
    // What remains allowed is a lattice, with no mesh path, or a mesh path that IsImportFile
    // recognises.
    if (elastic && (options.demo || !options.loadStatePath.empty() || !options.scenePath.empty() ||
                    (!options.meshPath.empty() && !IsImportFile(options.meshPath)))) {
        return "--material fem applies to a lattice or an imported volume (--mesh with a .msh, "
               ".vtk, .node, .ele, .stl, .obj, .ply or .off file)";
    }
    // The density counts only for springs here: "--material fem --density 900" on a lattice
    // passes, while --stiffness on the same lattice does not. A scene passes in either case, since
    // it may hold imported bodies.
    if ((options.importGiven || (options.densityGiven && !elastic)) && options.scenePath.empty() &&
        (options.demo || !IsImportFile(options.meshPath))) {
        return "--density, --stiffness, --mesh-size and --keep-units apply to an imported body "
               "(--mesh with a .msh, .vtk, .node, .ele, .stl, .obj, .ply or .off file, or "
               "--scene)";
    }
    if (options.massGiven && IsImportFile(options.meshPath)) {
        return "--mass does not apply to an imported body: its masses come from --density";
    }
    // Reached for a fem lattice; an imported body has already been answered by the test above.
    if (options.massGiven && elastic) {
        return "--mass does not apply to --material fem: its masses come from --density";
    }
    if (options.springValuesGiven && IsImportFile(options.meshPath)) {
        return "--spring-constant, --damping and --pre-tension do not apply to an imported body: "
               "its springs come from --stiffness";
    }
    // A single final state needs no pattern, so the name is checked only when --every asks for
    // several files.
    if (options.format == OutputFormat::Vtk && options.every > 0) {
        if (options.outPath.empty()) {
            return "--format vtk with --every writes one file per state: give --out with %d";
        }
        if (std::string error = CheckOutputPattern(options.outPath); !error.empty()) {
            return "--out: " + error;
        }
    }
    return {};
}

// --check FILE... and --decode-bmp FILE OUT stand alone on the command line.
bool IsStandaloneCommand(std::string_view name) {
    return name == "--check" || name == "--decode-bmp";
}

// --check's files, and its --format and import options wherever they stand.
std::string ReadCheckArguments(std::span<const std::string> args, ParsedCommandLine& result) {
    // Starts after --check itself, which the caller has found at args[0].
    for (std::size_t at = 1; at < args.size(); ++at) {
        const std::string& name = args[at];
        // Unknown options such as --steps land among the files too; ParseStandaloneCommand finds
        // them there and reports them.
        if (!IsCheckOption(name)) {
            result.files.push_back(name);
            continue;
        }
        const auto known =
            std::find_if(std::begin(kOptions), std::end(kOptions),
                         [&](const OptionRule& option) { return option.name == name; });
        const auto count = static_cast<std::size_t>(known->valueCount);
        // The end of the arguments is tested first, so args[at + 1] is read only when it exists.
        // An option in the value's place counts as a missing value.
        if (count > 0 && (at + 1 >= args.size() || args[at + 1].starts_with("--"))) {
            return name + " needs 1 value";
        }
        if (std::string error = known->apply(result.options, args.subspan(at + 1, count));
            !error.empty()) {
            error.insert(0, name + ": ");
            return error;
        }
        // Skips the values only; the loop's own step moves past the name. In "--check --density
        // 900 m.msh", at goes from 1 to 2 here and the loop then reaches m.msh at 3.
        at += count;
    }
    // Tested after the loop, when the last --format has taken effect.
    if (result.options.format == OutputFormat::Vtk) {
        return "--check writes text or --format json";
    }
    return {};
}

// Expects args[0] to be one of the two standalone names; anything but --check is handled as
// --decode-bmp.
ParsedCommandLine ParseStandaloneCommand(std::span<const std::string> args) {
    ParsedCommandLine result;
    if (args[0] == "--check") {
        result.command = Command::CheckMeshes;
        if (std::string error = ReadCheckArguments(args, result); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
        // "--check m.dat --steps 1" would read "--steps" and "1" as mesh files.
        const auto option = std::find_if(result.files.begin(), result.files.end(),
                                         [](const std::string& f) { return f.starts_with("--"); });
        // Comes first because an empty list has no option to name either and would otherwise be
        // accepted.
        if (result.files.empty()) {
            result.error = "--check needs at least one mesh file";
        } else if (option != result.files.end()) {
            result.error = "--check takes only mesh files: " + Quoted(*option) + " is an option";
        }
    } else {
        result.files.assign(args.begin() + 1, args.end());
        result.command = Command::DecodeBmp;
        // Needs exactly two files, the BMP first; a longer line is reported by its third argument.
        if (result.files.size() < 2) {
            result.error = "--decode-bmp needs 2 values (the BMP file and the PPM file)";
        } else if (result.files.size() > 2) {
            result.error = "--decode-bmp takes no further arguments: " + Quoted(result.files[2]);
        }
    }
    return result;
}

} // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
    // An empty argument list skips both shortcuts and the loop below, leaving the default options.
    if (!args.empty() && IsStandaloneCommand(args[0])) {
        return ParseStandaloneCommand(args);
    }
    // "--max-memory SIZE --check FILE...": the budget applies to the check too.
    if (args.size() > 2 && args[0] == "--max-memory" && IsStandaloneCommand(args[2])) {
        ParsedCommandLine result = ParseStandaloneCommand(args.subspan(2));
        // The standalone command has been parsed already, and its error is kept if both parts are
        // wrong. The budget goes into the same options as the check's own settings.
        if (std::string error = ApplyMaxMemory(result.options, args.subspan(1, 1));
            !error.empty() && result.error.empty()) {
            result.error = "--max-memory: " + error;
        }
        return result;
    }
    ParsedCommandLine result;
    // The step is at the end of the body, as it depends on how many values the option takes.
    for (std::size_t at = 0; at < args.size();) {
        const std::string& name = args[at];
        // Stops at once, so later arguments and conflicts are not looked at; an error before
        // --help has already returned.
        if (name == "--help") {
            result.help = true;
            return result;
        }
        if (IsStandaloneCommand(name)) {
            result.error = name + " cannot be combined with other options";
            return result;
        }
        const auto known =
            std::find_if(std::begin(kOptions), std::end(kOptions),
                         [&](const OptionRule& option) { return option.name == name; });
        if (known == std::end(kOptions)) {
            result.error = "unknown option " + Quoted(name) + " (see --help)";
            return result;
        }
        const std::size_t count = static_cast<std::size_t>(known->valueCount);
        // Takes as many values as are left, which keeps subspan in range. For "--lattice 4 4" that
        // is min(3, 2) = 2, and the short span is reported below.
        const Values values = args.subspan(at + 1, std::min(count, args.size() - at - 1));
        // "--mass --steps 3" lacks a value rather than having a bad one.
        const bool optionInPlaceOfValue = std::any_of(
            values.begin(), values.end(), [](const std::string& v) { return v.starts_with("--"); });
        // Must come before apply, which indexes its values unchecked. Only a double dash marks an
        // option, so negative numbers such as -9.81 remain valid values.
        if (values.size() < count || optionInPlaceOfValue) {
            result.error = name + " needs ";
            result.error += std::to_string(count);
            result.error += count == 1 ? " value" : " values";
            return result;
        }
        if (std::string error = known->apply(result.options, values); !error.empty()) {
            result.error = name + ": ";
            result.error += error;
            return result;
        }
        // Moves past the name and its values: in "--mass 2 --steps 3", at goes 0, 2, 4.
        at += 1 + count;
    }
    // Runs once after the whole line is read, so a conflict is found whichever option came first.
    result.error = CheckCombination(result.options);
    if (result.options.pull) {
        // Joins --grab-radius to the last --pull, in whichever order they stood; without
        // --grab-radius this copies 0, the node alone.
        result.options.pull->radius = result.options.grabRadius;
    }
    return result;
}
