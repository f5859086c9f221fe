/*
 * Turns a lesson into text and back, and reads and writes that text as a file. Writers and readers
 * work in pairs that must agree on key names, such as Parameters with ReadParameters, BodyOf with
 * ReadBody and CommandText with ReadCommand. The helpers give up by throwing Refused; FormatLesson
 * and ParseLesson catch it and return an error text with a reason code, and the file functions put
 * the file name to it. Parsing runs strictly forward: ParseWhole moves one offset through header,
 * entries and state line, and checks the gestures once the entries they point to are known.
 */
#include "session/history/LessonFile.h"

#include "budget/MemoryBudget.h"
#include "meshfile/RegularFile.h"
#include "meshfile/ReplaceFile.h"
#include "network/integrate/Integrator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

// The text: a first line "gelvora-lesson 1"; a line of JSON with the
// lesson's figures; one line of JSON per journal entry; a line "state N"
// and the N bytes of the start's state file. Numbers are JSON numbers that
// read back to the same bits (single precision values through double); an
// infinity or NaN is the string "inf", "-inf" or "nan".

namespace {

using Json = nlohmann::json;

// The line feed belongs to the magic, so a first line such as "gelvora-lesson 12" does not match,
// and the header starts right after these bytes.
constexpr std::string_view kMagic = "gelvora-lesson 1\n";

// A lesson that cannot be read or written: what is wrong with it.
struct Refused : std::runtime_error {
    // Most throws give just a text and so count as a damaged lesson; the two that mean something
    // else, not a lesson at all and a body made by code, pass their own code.
    explicit Refused(const std::string& what, ReasonCode code = ReasonCode::DamagedLesson)
        : std::runtime_error(what), code(code) {}
    ReasonCode code; // what the window says of it
};

// Joins several lambdas into one callable for std::visit. A variant alternative that no lambda
// accepts stops the build, so a new command or body cannot be forgotten on the writing side; the
// readers compare names and have no such guard.
template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Lets Overloaded{...} take its template arguments from the lambdas listed, whose types have no
// names to write out.
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// ---- numbers

Json Number(double value) {
    // JSON has no NaN or infinity, and the library would dump them as null, which ReadDouble
    // refuses. They go out as strings instead.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return value;
}

// The inverse of Number. A whole number such as 2 is accepted and read as 2.0; of strings, just
// the three that Number writes are taken, and anything else, null included, is refused.
double ReadDouble(const Json& j) {
    if (j.is_number()) {
        return j.get<double>();
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf") {
            return HUGE_VAL;
        }
        if (s == "-inf") {
            return -HUGE_VAL;
        }
        if (s == "nan") {
            return std::nan("");
        }
    }
    throw Refused("a number was expected");
}

// Accepts a number only if it is exactly a single precision value. For 0.1f the writer emits
// 0.10000000149011612, which narrows and widens back to the same double; a hand-typed 0.1 does not
// and is refused rather than rounded.
float ReadFloat(const Json& j) {
    const double d = ReadDouble(j);
    const auto f = static_cast<float>(d);
    // The finite test comes first because NaN differs from itself: without it, a stored "nan"
    // would be refused as inexact.
    if (std::isfinite(d) && static_cast<double>(f) != d) {
        throw Refused("a single-precision value was expected");
    }
    return f;
}

// Reads a whole number and refuses one that Int cannot hold, so nothing wraps. 3.0 is a floating
// point value to the parser and is refused, as is a literal too long for 64 bits, which the parser
// also turns into floating point.
template <typename Int> Int ReadInt(const Json& j) {
    if (!j.is_number_integer()) {
        throw Refused("a whole number was expected");
    }
    // The parser stores literals without a minus sign as unsigned, so large 64-bit values arrive
    // here intact. For a 32-bit Int, 3000000000 is above 2147483647 and is refused.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            throw Refused("a number is too large");
        }
        return static_cast<Int>(u);
    }
    const auto i = j.get<std::int64_t>();
    // Parsed text gets this far only with a leading minus sign, so for an unsigned Int nothing but
    // -0 passes. The split also avoids comparing a negative number with an unsigned limit, where
    // it would turn into a huge one.
    if constexpr (std::is_unsigned_v<Int>) {
        if (i < 0) {
            throw Refused("a number is out of range");
        }
        return static_cast<Int>(i);
    } else {
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
            throw Refused("a number is out of range");
        }
        return static_cast<Int>(i);
    }
}

bool ReadBool(const Json& j) {
    if (!j.is_boolean()) {
        throw Refused("true or false was expected");
    }
    return j.get<bool>();
}

// The result refers into `j` and lives no longer than it does. Callers that keep the text copy it
// before the parsed line goes away.
const std::string& ReadString(const Json& j) {
    if (!j.is_string()) {
        throw Refused("a text was expected");
    }
    return j.get_ref<const std::string&>();
}

// Looks the key up with find, because operator[] on a const object must not be used with a missing
// key. The error names the key; keys that no reader asks for are ignored. The result refers into
// `j`.
const Json& Field(const Json& j, const char* name) {
    if (!j.is_object()) {
        throw Refused("an object was expected");
    }
    const auto it = j.find(name);
    if (it == j.end()) {
        throw Refused(std::string("'") + name + "' is missing");
    }
    return *it;
}

// Demands the exact length, so callers can index the result without further checks.
const Json& Array(const Json& j, std::size_t size) {
    if (!j.is_array() || j.size() != size) {
        throw Refused("a list of " + std::to_string(size) + " was expected");
    }
    return j;
}

// Each value goes through Number, so an infinite component survives. Widening a float to double is
// exact, which ReadFloat relies on when it reads the value back.
template <typename T, std::size_t N> Json Numbers(const std::array<T, N>& values) {
    Json j = Json::array();
    for (const T v : values) {
        j.push_back(Number(double(v)));
    }
    return j;
}

std::array<float, 3> ReadFloats3(const Json& j) {
    const Json& a = Array(j, 3);
    return {ReadFloat(a[0]), ReadFloat(a[1]), ReadFloat(a[2])};
}

std::array<double, 3> ReadDoubles3(const Json& j) {
    const Json& a = Array(j, 3);
    return {ReadDouble(a[0]), ReadDouble(a[1]), ReadDouble(a[2])};
}

// Null stands for "not given", which keeps it apart from a given value of zero.
Json OptionalFloat(const std::optional<float>& value) {
    return value ? Number(*value) : Json(nullptr);
}

std::optional<float> ReadOptionalFloat(const Json& j) {
    return j.is_null() ? std::nullopt : std::optional<float>(ReadFloat(j));
}

Json Points(const std::vector<std::array<double, 2>>& points) {
    Json j = Json::array();
    for (const auto& [x, y] : points) {
        j.push_back(Json::array({Number(x), Number(y)}));
    }
    return j;
}

// Each point must be a list of exactly two numbers. An empty list is accepted and gives no points.
std::vector<std::array<double, 2>> ReadPoints(const Json& j) {
    if (!j.is_array()) {
        throw Refused("a list of points was expected");
    }
    std::vector<std::array<double, 2>> points;
    points.reserve(j.size());
    for (const Json& p : j) {
        const Json& a = Array(p, 2);
        points.push_back({ReadDouble(a[0]), ReadDouble(a[1])});
    }
    return points;
}

// Integrators are stored by name, not by their enum value, so reordering the enum leaves existing
// lessons readable, while renaming one makes them fail here.
Integrator ReadIntegrator(const Json& j) {
    const std::optional<Integrator> integrator = IntegratorFromName(ReadString(j));
    if (!integrator) {
        throw Refused("unknown integrator '" + ReadString(j) + "'");
    }
    return *integrator;
}

// Stored by name for the same reason as integrators; a name that MaterialFromName does not know
// ends the reading instead of falling back to some default.
fem::MaterialKind ReadMaterial(const Json& j) {
    const std::optional<fem::MaterialKind> material = fem::MaterialFromName(ReadString(j));
    if (!material) {
        throw Refused("unknown material '" + ReadString(j) + "'");
    }
    return *material;
}

Json IntegratorText(Integrator integrator) {
    return std::string(IntegratorName(integrator));
}

// ---- the values inside commands

// A new parameter must be written and read here, or a lesson loses it.
static_assert(sizeof(SimulationParameters) == 120,
              "SimulationParameters changed: see Parameters()");

// These key names are part of the format: ReadParameters asks for the same ones, so a key changed
// here must change there too, and lessons already written keep the old name.
Json Parameters(const SimulationParameters& p) {
    return Json{{"diagonalSprings", p.diagonalSprings},
                {"size", Json::array({p.sizeX, p.sizeY, p.sizeZ})},
                {"nodeMass", Number(p.nodeMass)},
                {"springConstant", Number(p.springConstant)},
                {"damping", Number(p.damping)},
                {"preTension", Number(p.preTension)},
                {"timeIncrement", Number(p.timeIncrement)},
                {"minNodeForce", Number(p.minNodeForce)},
                {"tearStrain", Number(p.tearStrain)},
                {"gravity", Number(p.gravity)},
                {"drag", Number(p.drag)},
                {"integrator", IntegratorText(p.integrator)},
                {"contact", p.contact},
                {"friction", Number(p.friction)},
                {"contactThickness", Number(p.contactThickness)},
                {"latticeSpacing", Number(p.latticeSpacing)},
                {"material", std::string(fem::MaterialName(p.material))},
                {"young", Number(p.elastic.young)},
                {"poisson", Number(p.elastic.poisson)},
                {"density", Number(p.elastic.density)},
                {"massDamping", Number(p.elastic.massDamping)},
                {"stiffnessDamping", Number(p.elastic.stiffnessDamping)}};
}

SimulationParameters ReadParameters(const Json& j) {
    // Starts from the struct's own defaults, which stay in place for the fields that an older
    // lesson does not have.
    SimulationParameters p;
    p.diagonalSprings = ReadBool(Field(j, "diagonalSprings"));
    const Json& size = Array(Field(j, "size"), 3);
    p.sizeX = ReadInt<std::int32_t>(size[0]);
    p.sizeY = ReadInt<std::int32_t>(size[1]);
    p.sizeZ = ReadInt<std::int32_t>(size[2]);
    p.nodeMass = ReadFloat(Field(j, "nodeMass"));
    p.springConstant = ReadFloat(Field(j, "springConstant"));
    p.damping = ReadFloat(Field(j, "damping"));
    p.preTension = ReadFloat(Field(j, "preTension"));
    p.timeIncrement = ReadFloat(Field(j, "timeIncrement"));
    p.minNodeForce = ReadFloat(Field(j, "minNodeForce"));
    p.tearStrain = ReadFloat(Field(j, "tearStrain"));
    p.gravity = ReadFloat(Field(j, "gravity"));
    p.drag = ReadFloat(Field(j, "drag"));
    p.integrator = ReadIntegrator(Field(j, "integrator"));
    p.contact = ReadBool(Field(j, "contact"));
    p.friction = ReadFloat(Field(j, "friction"));
    p.contactThickness = ReadFloat(Field(j, "contactThickness"));
    // The lattice spacing and the material came later: a lesson without them has springs.
    if (j.contains("material")) {
        // "material" decides for the whole group: once it is present, the lattice spacing and the
        // five elastic figures must be there too. A lesson with "material" but no "young" is
        // refused, not filled up with a default.
        p.latticeSpacing = ReadFloat(Field(j, "latticeSpacing"));
        p.material = ReadMaterial(Field(j, "material"));
        // The elastic figures are read as doubles, without the exactness test of ReadFloat, so 0.3
        // is acceptable here though it would be refused as a spring parameter.
        p.elastic.young = ReadDouble(Field(j, "young"));
        p.elastic.poisson = ReadDouble(Field(j, "poisson"));
        p.elastic.density = ReadDouble(Field(j, "density"));
        p.elastic.massDamping = ReadDouble(Field(j, "massDamping"));
        p.elastic.stiffnessDamping = ReadDouble(Field(j, "stiffnessDamping"));
    }
    return p;
}

Json Import(const ImportSettings& s) {
    return Json{{"density", Number(s.density)},
                {"stiffness", Number(s.stiffness)},
                {"dampingTime", Number(s.dampingTime)},
                {"meshSize", Number(s.meshSize)},
                {"keepUnits", s.keepUnits},
                {"remesh", s.remesh},
                {"shellThickness", Number(s.shellThickness)},
                {"memoryLimit", s.memoryLimit}};
}

// Unlike the parameters, nothing here is optional: a new import setting read with Field would make
// existing lessons fail, so it would need a `contains` test as "material" has.
ImportSettings ReadImport(const Json& j) {
    ImportSettings s;
    s.density = ReadFloat(Field(j, "density"));
    s.stiffness = ReadFloat(Field(j, "stiffness"));
    s.dampingTime = ReadFloat(Field(j, "dampingTime"));
    s.meshSize = ReadFloat(Field(j, "meshSize"));
    s.keepUnits = ReadBool(Field(j, "keepUnits"));
    s.remesh = ReadBool(Field(j, "remesh"));
    s.shellThickness = ReadFloat(Field(j, "shellThickness"));
    // Read as unsigned 64-bit, so the full range of the limit comes back unchanged; a negative one
    // is refused.
    s.memoryLimit = ReadInt<std::uint64_t>(Field(j, "memoryLimit"));
    return s;
}

// The leading :: picks the global BodySource, a struct with a kind; command::BodySource is the
// variant that BodyOf writes. Size and path are written whatever the kind, and ReadSource requires
// both, so a file source carries a size as well.
Json Source(const ::BodySource& s) {
    const char* kind = s.kind == ::BodySource::Kind::Lattice ? "lattice"
                       : s.kind == ::BodySource::Kind::File  ? "file"
                                                             : "state";
    const auto& [nx, ny, nz] = s.latticeSize;
    return Json{{"kind", kind}, {"size", Json::array({nx, ny, nz})}, {"path", s.path}};
}

::BodySource ReadSource(const Json& j) {
    ::BodySource s;
    const std::string& kind = ReadString(Field(j, "kind"));
    if (kind == "lattice") {
        s.kind = ::BodySource::Kind::Lattice;
    } else if (kind == "file") {
        s.kind = ::BodySource::Kind::File;
    } else if (kind == "state") {
        s.kind = ::BodySource::Kind::State;
    } else {
        // The kind is matched exactly, case included, and an unknown one is refused, because no
        // kind could stand in for it when the journal is replayed.
        throw Refused("unknown body source '" + kind + "'");
    }
    const Json& size = Array(Field(j, "size"), 3);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        s.latticeSize[axis] = ReadInt<std::int32_t>(size[axis]);
    }
    s.path = ReadString(Field(j, "path"));
    return s;
}

Json Bodies(const BodyTable& table) {
    Json j = Json::array();
    for (const BodyEntry& b : table.bodies) {
        j.push_back(Json{{"name", b.name},
                         {"firstNode", b.firstNode},
                         {"nodeCount", b.nodeCount},
                         {"fixed", b.fixed},
                         {"source", b.source}});
    }
    return j;
}

BodyTable ReadBodies(const Json& j) {
    if (!j.is_array()) {
        throw Refused("a list of bodies was expected");
    }
    BodyTable table;
    for (const Json& b : j) {
        // The values are given by position, so their order must follow the members of BodyEntry.
        // Name and source are both texts, and firstNode and nodeCount both integers: swapping
        // either pair would still compile.
        table.bodies.push_back(
            BodyEntry{ReadString(Field(b, "name")), ReadInt<std::int32_t>(Field(b, "firstNode")),
                      ReadInt<std::int32_t>(Field(b, "nodeCount")), ReadBool(Field(b, "fixed")),
                      ReadString(Field(b, "source"))});
    }
    return table;
}

// How the states inside the lesson are read.
struct Context {
    // Handed unchanged to ParseStateSnapshot, both for the start's state and for snapshot bodies
    // inside entries, so the two are read under the same rules.
    StateReadOptions options;
};

// The body's whole state text becomes one JSON string. Dumping escapes its line feeds, so the
// entry still takes a single line. The settings are default ones because ReadSnapshot takes just
// the mesh from the state.
Json Snapshot(const command::SnapshotBody& s) {
    return Json{{"state", FormatState(*s.mesh, StateSettings{})},
                {"textureFile", s.textureFile},
                {"stateFile", s.stateFile}};
}

command::SnapshotBody ReadSnapshot(const Json& j, const Context& context) {
    LoadedSnapshot read = ParseStateSnapshot(ReadString(Field(j, "state")), context.options);
    // ParseStateSnapshot reports trouble through its error text rather than by throwing. Turning
    // it into Refused lets ParseWhole add the number of the entry.
    if (!read.error.empty()) {
        throw Refused("a body's state: " + read.error);
    }
    return command::SnapshotBody{std::make_shared<const MeshSnapshot>(std::move(read.mesh)),
                                 ReadString(Field(j, "textureFile")),
                                 ReadString(Field(j, "stateFile"))};
}

// Writes the variant as an object whose "kind" tells ReadBody which alternative to build. Paths
// are stored as paths: a lesson holds a mesh's contents only for snapshot bodies and for the
// start.
Json BodyOf(const command::BodySource& source) {
    return std::visit(
        Overloaded{
            [](const command::LatticeBody& s) {
                return Json{{"kind", "lattice"}, {"parameters", Parameters(s.parameters)}};
            },
            [](const command::MeshFileBody& s) {
                return Json{{"kind", "mesh-file"},
                            {"path", s.path},
                            {"parameters", Parameters(s.parameters)}};
            },
            [](const command::SnapshotBody& s) {
                Json j = Snapshot(s);
                // Snapshot writes the contents alone, so the kind is added here to the same
                // object.
                j["kind"] = "snapshot";
                return j;
            },
            [](const command::SourcedBody& s) {
                return Json{{"kind", "sourced"},
                            {"source", Source(s.source)},
                            {"parameters", Parameters(s.parameters)},
                            {"import", Import(s.import)}};
            },
            [](const command::SceneFileBody& s) {
                return Json{{"kind", "scene"},
                            {"path", s.path},
                            {"defaults", Parameters(s.defaults)},
                            {"import", Import(s.import)}};
            },
            [](const command::BuiltBody&) -> Json {
                // A body made by code has no written form, so one such entry keeps the entire
                // lesson from being written. The lambda states its Json result because it returns
                // nothing, and std::visit needs one result type from all of them.
                throw Refused("the journal holds a body made by code",
                              ReasonCode::LessonBodyByCode);
            },
        },
        source);
}

// The inverse of BodyOf. Each branch fills its alternative by position, so the order of the reads
// must follow the members of that struct.
command::BodySource ReadBody(const Json& j, const Context& context) {
    const std::string& kind = ReadString(Field(j, "kind"));
    if (kind == "lattice") {
        return command::LatticeBody{ReadParameters(Field(j, "parameters"))};
    }
    if (kind == "mesh-file") {
        return command::MeshFileBody{ReadString(Field(j, "path")),
                                     ReadParameters(Field(j, "parameters"))};
    }
    if (kind == "snapshot") {
        // The snapshot's keys lie beside "kind" in the same object, so `j` is passed on whole.
        return ReadSnapshot(j, context);
    }
    if (kind == "sourced") {
        return command::SourcedBody{ReadSource(Field(j, "source")),
                                    ReadParameters(Field(j, "parameters")),
                                    ReadImport(Field(j, "import"))};
    }
    if (kind == "scene") {
        return command::SceneFileBody{ReadString(Field(j, "path")),
                                      ReadParameters(Field(j, "defaults")),
                                      ReadImport(Field(j, "import"))};
    }
    throw Refused("unknown body '" + kind + "'");
}

Json Request(const BodyRequest& r) {
    const Placement& p = r.placement;
    // "source" here is the global struct written by Source, not the variant that BodyOf handles,
    // so a request never holds a mesh's state.
    return Json{{"source", Source(r.source)},
                {"position", p.position ? Numbers(*p.position) : Json(nullptr)},
                {"rotation", Numbers(p.rotation)},
                {"scale", Number(p.scale)},
                {"aboveOthers", r.aboveOthers},
                {"fixed", r.fixed},
                {"mass", OptionalFloat(r.values.mass)},
                {"springConstant", OptionalFloat(r.values.springConstant)},
                {"damping", OptionalFloat(r.values.damping)},
                {"parameters", Parameters(r.parameters)},
                {"import", Import(r.import)},
                {"name", r.name}};
}

BodyRequest ReadRequest(const Json& j) {
    BodyRequest r;
    r.source = ReadSource(Field(j, "source"));
    // The key must be there even when no position was given: null leaves the placement's position
    // unset, while a missing key is refused.
    if (const Json& position = Field(j, "position"); !position.is_null()) {
        r.placement.position = ReadFloats3(position);
    }
    r.placement.rotation = ReadFloats3(Field(j, "rotation"));
    r.placement.scale = ReadFloat(Field(j, "scale"));
    r.aboveOthers = ReadBool(Field(j, "aboveOthers"));
    r.fixed = ReadBool(Field(j, "fixed"));
    // These three stay unset when null, so "not given" and 0 remain different after reading.
    r.values.mass = ReadOptionalFloat(Field(j, "mass"));
    r.values.springConstant = ReadOptionalFloat(Field(j, "springConstant"));
    r.values.damping = ReadOptionalFloat(Field(j, "damping"));
    r.parameters = ReadParameters(Field(j, "parameters"));
    r.import = ReadImport(Field(j, "import"));
    r.name = ReadString(Field(j, "name"));
    return r;
}

// ---- commands

Json CommandText(const WorldCommand& command) {
    // Each object names its command under "c". FormatLesson later adds the pass under "p" to the
    // same object, so no command may use either key for data of its own.
    return std::visit(
        Overloaded{
            [](const command::SetParameters& c) {
                return Json{{"c", "parameters"}, {"set", Parameters(*c.parameters)}};
            },
            [](const command::SetIntegrator& c) {
                return Json{{"c", "integrator"}, {"integrator", IntegratorText(c.integrator)}};
            },
            [](const command::SetTearStrain& c) {
                return Json{{"c", "tear-strain"}, {"value", Number(c.tearStrain)}};
            },
            [](const command::SetTime& c) {
                return Json{{"c", "time"}, {"value", Number(c.time)}};
            },
            [](const command::SetFloor& c) {
                return Json{{"c", "floor"}, {"height", OptionalFloat(c.height)}};
            },
            [](const command::SetBodyConstants& c) {
                return Json{{"c", "body-constants"},
                            {"nodeMass", OptionalFloat(c.nodeMass)},
                            {"springConstant", OptionalFloat(c.springConstant)},
                            {"damping", OptionalFloat(c.damping)},
                            {"preTension", OptionalFloat(c.preTension)}};
            },
            [](const command::SetNodeForce& c) {
                return Json{{"c", "node-force"}, {"node", c.node}, {"force", Numbers(c.force)}};
            },
            [](const command::ClearForces&) {
                return Json{{"c", "clear-forces"}};
            },
            [](const command::SetNodeFixed& c) {
                return Json{{"c", "node-fixed"}, {"node", c.node}, {"fixed", c.fixed}};
            },
            [](const command::TogglePin& c) {
                return Json{{"c", "pin"}, {"node", c.node}};
            },
            [](const command::StartPull& c) {
                Json j{{"c", "pull-start"}, {"node", c.node}};
                // Leaving out a zero radius works because ReadCommand takes a missing one as 0, so
                // a pull on a single node reads back the same.
                if (c.radius != 0.0f) {
                    j["radius"] = Number(c.radius); // absent: the node alone, as lessons had it
                }
                return j;
            },
            [](const command::AimPull& c) {
                return Json{{"c", "pull-aim"},
                            {"target", c.target ? Numbers(*c.target) : Json(nullptr)}};
            },
            [](const command::EndPull&) {
                return Json{{"c", "pull-end"}};
            },
            [](const command::CutStroke& c) {
                return Json{{"c", "cut-stroke"},
                            {"onScreen", Points(*c.onScreen)},
                            {"stroke", Points(*c.stroke)}};
            },
            [](const command::CutPlaneThrough& c) {
                return Json{{"c", "cut-plane"},
                            {"point", Numbers(*c.point)},
                            {"normal", Numbers(*c.normal)}};
            },
            [](const command::RotateBody& c) {
                // The three angles travel as one list in the order ax, ay, az; ReadCommand unpacks
                // them by index in that order.
                return Json{{"c", "rotate"},
                            {"angles", Numbers(std::array<float, 3>{c.ax, c.ay, c.az})}};
            },
            [](const command::ReplaceBody& c) {
                return Json{{"c", "replace-body"}, {"body", BodyOf(*c.source)}};
            },
            [](const command::KeepStart& c) {
                // The first star reaches the optional that the command holds, the second its text.
                // Null keeps "no texture" apart from an empty name. Both arms are made Json
                // explicitly, as ?: needs one type.
                return Json{
                    {"c", "keep-start"},
                    {"textureFile", *c.textureFile ? Json(**c.textureFile) : Json(nullptr)}};
            },
            [](const command::ResetBody&) {
                return Json{{"c", "reset"}};
            },
            [](const command::AddBody& c) {
                return Json{{"c", "add-body"}, {"request", Request(*c.request)}};
            },
            [](const command::SetBodies& c) {
                return Json{{"c", "bodies"}, {"bodies", Bodies(c.bodies)}};
            },
            [](const command::LoadState& c) {
                const command::LoadedWorld& w = *c.world;
                // A loaded world is written out in full, its body through BodyOf, so a load with a
                // snapshot body puts a complete state text into this one entry.
                return Json{{"c", "load"},
                            {"body", BodyOf(w.body)},
                            {"parameters", Parameters(w.parameters)},
                            {"time", Number(w.time)},
                            {"floor", OptionalFloat(w.floorHeight)},
                            {"bodies", Bodies(w.bodies)}};
            },
            [](const command::StartComparison& c) {
                Json j{{"c", "compare"},
                       {"second", IntegratorText(c.second)},
                       {"keepStoppedState", c.keepStoppedState}};
                if (c.material) { // a lesson without it compares the body's own
                    j["material"] = std::string(fem::MaterialName(*c.material));
                }
                return j;
            },
            [](const command::EndComparison&) {
                return Json{{"c", "compare-end"}};
            },
            [](const command::SetComparedIntegrator& c) {
                return Json{{"c", "compared-integrator"}, {"second", IntegratorText(c.second)}};
            },
            [](const command::ClearVisitedFlags&) {
                // The name in the text differs from the type's name; ReadCommand matches "frame",
                // so the two must be changed together or not at all.
                return Json{{"c", "frame"}};
            },
            [](const command::PassFloorMode& c) {
                return Json{{"c", "floor-mode"}, {"withFloor", c.withFloor}};
            },
        },
        command);
}

// The inverse of CommandText: compares the name under "c" and builds the matching command. The
// compiler does not notice a missing branch here; a command written but not listed fails on
// reading as unknown, and with it the whole lesson.
WorldCommand ReadCommand(const Json& j, const Context& context) {
    const std::string& name = ReadString(Field(j, "c"));
    // A lambda, so that "node" is looked up only by the commands that have one; reading it up
    // front would refuse the others for a missing key.
    const auto node = [&] { return ReadInt<std::int32_t>(Field(j, "node")); };
    if (name == "parameters") {
        return command::SetParameters{ReadParameters(Field(j, "set"))};
    }
    if (name == "integrator") {
        return command::SetIntegrator{ReadIntegrator(Field(j, "integrator"))};
    }
    if (name == "tear-strain") {
        return command::SetTearStrain{ReadFloat(Field(j, "value"))};
    }
    if (name == "time") {
        return command::SetTime{ReadFloat(Field(j, "value"))};
    }
    if (name == "floor") {
        return command::SetFloor{ReadOptionalFloat(Field(j, "height"))};
    }
    if (name == "body-constants") {
        // The four values have the same type and are filled by position: node mass, spring
        // constant, damping, pre-tension. A swapped pair would compile and change the replay
        // unnoticed.
        return command::SetBodyConstants{
            ReadOptionalFloat(Field(j, "nodeMass")), ReadOptionalFloat(Field(j, "springConstant")),
            ReadOptionalFloat(Field(j, "damping")), ReadOptionalFloat(Field(j, "preTension"))};
    }
    if (name == "node-force") {
        return command::SetNodeForce{node(), ReadFloats3(Field(j, "force"))};
    }
    if (name == "clear-forces") {
        return command::ClearForces{};
    }
    if (name == "node-fixed") {
        return command::SetNodeFixed{node(), ReadBool(Field(j, "fixed"))};
    }
    if (name == "pin") {
        return command::TogglePin{node()};
    }
    if (name == "pull-start") {
        return command::StartPull{node(), j.contains("radius") ? ReadFloat(j.at("radius")) : 0.0f};
    }
    if (name == "pull-aim") {
        const Json& target = Field(j, "target");
        // Null means no target. The target is wrapped in std::optional explicitly so that both
        // arms of ?: share a type.
        return command::AimPull{target.is_null() ? std::nullopt
                                                 : std::optional(ReadDoubles3(target))};
    }
    if (name == "pull-end") {
        return command::EndPull{};
    }
    if (name == "cut-stroke") {
        return command::CutStroke{ReadPoints(Field(j, "onScreen")), ReadPoints(Field(j, "stroke"))};
    }
    if (name == "cut-plane") {
        return command::CutPlaneThrough{ReadDoubles3(Field(j, "point")),
                                        ReadDoubles3(Field(j, "normal"))};
    }
    if (name == "rotate") {
        const std::array<float, 3> a = ReadFloats3(Field(j, "angles"));
        return command::RotateBody{a[0], a[1], a[2]};
    }
    if (name == "replace-body") {
        return command::ReplaceBody{ReadBody(Field(j, "body"), context)};
    }
    if (name == "keep-start") {
        const Json& texture = Field(j, "textureFile");
        return command::KeepStart{texture.is_null() ? std::nullopt
                                                    : std::optional(ReadString(texture))};
    }
    if (name == "reset") {
        return command::ResetBody{};
    }
    if (name == "add-body") {
        return command::AddBody{ReadRequest(Field(j, "request"))};
    }
    if (name == "bodies") {
        return command::SetBodies{ReadBodies(Field(j, "bodies"))};
    }
    if (name == "load") {
        // Filled by position: body, parameters, time, floor height, bodies. These follow the keys
        // that CommandText writes for "load".
        return command::LoadState{command::LoadedWorld{
            ReadBody(Field(j, "body"), context), ReadParameters(Field(j, "parameters")),
            ReadFloat(Field(j, "time")), ReadOptionalFloat(Field(j, "floor")),
            ReadBodies(Field(j, "bodies"))}};
    }
    if (name == "compare") {
        // The material begins unset and is filled only when its key is present, which mirrors the
        // writer leaving the key out.
        command::StartComparison start{ReadIntegrator(Field(j, "second")),
                                       ReadBool(Field(j, "keepStoppedState")), std::nullopt};
        if (j.contains("material")) {
            start.material = ReadMaterial(Field(j, "material"));
        }
        return start;
    }
    if (name == "compare-end") {
        return command::EndComparison{};
    }
    if (name == "compared-integrator") {
        return command::SetComparedIntegrator{ReadIntegrator(Field(j, "second"))};
    }
    if (name == "frame") {
        return command::ClearVisitedFlags{};
    }
    if (name == "floor-mode") {
        return command::PassFloorMode{ReadBool(Field(j, "withFloor"))};
    }
    throw Refused("unknown command '" + name + "'");
}

// ---- the whole

Json Header(const Lesson& lesson) {
    // A gesture becomes a list of three: entries applied before it, passes run before it, and its
    // time. [12, 340, 5.5] starts at the entry with index 12, on pass 340.
    Json gestures = Json::array();
    for (const Gesture& g : lesson.gestures) {
        gestures.push_back(Json::array({g.start.entries, g.start.passes, Number(g.time)}));
    }
    Json keyframes = Json::array();
    for (const Lesson::KeyframeTime& k : lesson.keyframes) {
        // Only a keyframe's pass and time are stored, not its world.
        keyframes.push_back(Json::array({k.passes, Number(k.time)}));
    }
    // The entry count tells ParseWhole how many lines to take as entries before it expects the
    // "state" line.
    return Json{{"passes", lesson.passes},
                {"passesWithFloor", lesson.passesWithFloor},
                {"entries", lesson.entries.size()},
                {"gestures", gestures},
                {"keyframes", keyframes}};
}

// The next line of `text` from `at` on, without its line feed.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    // A line counts only with its line feed, so text cut off in mid-line is refused. From
    // "ab\ncd\n" at 0 this returns "ab" and moves `at` to 3. The result is a view into `text`, not
    // a copy.
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
        throw Refused("the lesson ends early");
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

Json ParseLine(std::string_view line) {
    // The last argument turns off the parser's exceptions: bad text gives a discarded value,
    // reported as Refused, so the entry's number can be added to it.
    Json j = Json::parse(line.begin(), line.end(), nullptr, false);
    if (j.is_discarded()) {
        throw Refused("a line is not JSON");
    }
    return j;
}

Lesson ParseWhole(std::string_view text, const Context& context) {
    // substr stops at the end of a shorter text, so an empty or tiny file simply compares unequal.
    if (text.substr(0, kMagic.size()) != kMagic) {
        throw Refused("not a lesson (no \"gelvora-lesson 1\" line)", ReasonCode::NotALesson);
    }
    std::size_t at = kMagic.size();
    Lesson lesson;
    const Json header = ParseLine(NextLine(text, at));
    lesson.passes = ReadInt<std::int64_t>(Field(header, "passes"));
    lesson.passesWithFloor = ReadBool(Field(header, "passesWithFloor"));
    const auto count = ReadInt<std::int64_t>(Field(header, "entries"));
    // An entry takes at least a line of text: a count beyond that is a lie.
    if (count < 0 || static_cast<std::uint64_t>(count) > text.size() / 8) {
        // With text.size() / 8, a file of 800 bytes may claim 100 entries and 101 is refused.
        // Eight bytes is what {"p":0} takes with its line feed, and a real entry needs more.
        throw Refused("the number of entries does not fit the file");
    }
    const Json& gestures = Field(header, "gestures");
    if (!gestures.is_array()) {
        throw Refused("the gestures are not a list");
    }
    for (const Json& g : gestures) {
        const Json& a = Array(g, 3);
        // The inner braces build the HistoryPoint, entries first and then passes. The gestures
        // cannot be checked yet, because the entries they refer to follow further down.
        lesson.gestures.push_back(
            {{ReadInt<std::size_t>(a[0]), ReadInt<std::int64_t>(a[1])}, ReadFloat(a[2])});
    }
    const Json& keyframes = Field(header, "keyframes");
    if (!keyframes.is_array()) {
        throw Refused("the keyframes are not a list");
    }
    for (const Json& k : keyframes) {
        const Json& a = Array(k, 2);
        lesson.keyframes.push_back({ReadInt<std::int64_t>(a[0]), ReadFloat(a[1])});
    }
    // Done only after the count has been bounded by the file's size; otherwise a short file could
    // ask for any amount of memory here.
    lesson.entries.reserve(static_cast<std::size_t>(count));
    // Starting at 0 also rules out negative passes for the first entry.
    std::int64_t lastPass = 0;
    for (std::int64_t e = 0; e < count; ++e) {
        try {
            const Json entry = ParseLine(NextLine(text, at));
            const auto pass = ReadInt<std::int64_t>(Field(entry, "p"));
            // Passes may repeat but not go back, and may not exceed the lesson's total. With 9
            // passes in all, 0, 0, 5, 9 is accepted, while 5 followed by 3, or a 10, is refused.
            if (pass < lastPass || pass > lesson.passes) {
                throw Refused("its pass is out of order");
            }
            lastPass = pass;
            lesson.entries.push_back({pass, ReadCommand(entry, context)});
        } catch (const Refused& refused) {
            // Adds the entry's place, counted from 1: a third entry without its node reads "entry
            // 3: 'node' is missing". The new exception takes the default code, DamagedLesson, the
            // one that the readers inside the try use as well.
            throw Refused("entry " + std::to_string(e + 1) + ": " + refused.what());
        }
    }
    HistoryPoint previous{};
    for (const Gesture& g : lesson.gestures) {
        // A gesture's `entries` is also the index of its first entry: 4 applied before it means it
        // begins at entries[4], whose pass must equal its own. The size test stands before the
        // indexing and guards it. Starts may be equal but not go backwards.
        if (g.start < previous || g.start.entries >= lesson.entries.size() ||
            lesson.entries[g.start.entries].pass != g.start.passes) {
            throw Refused("a gesture does not start at an entry");
        }
        previous = g.start;
    }
    const std::string_view stateLine = NextLine(text, at);
    constexpr std::string_view kState = "state ";
    std::uint64_t bytes = 0;
    // The order of the tests matters: the prefix is checked before from_chars reads behind it, and
    // `bytes` is compared after being filled. The number must reach the line's end, so "state 12x"
    // fails, and it must equal the bytes left: "state 500" needs exactly 500 after its line feed.
    if (stateLine.substr(0, kState.size()) != kState ||
        std::from_chars(stateLine.data() + kState.size(), stateLine.data() + stateLine.size(),
                        bytes)
                .ptr != stateLine.data() + stateLine.size() ||
        bytes != text.size() - at) {
        throw Refused("the start's state is missing or cut short");
    }
    // The start's state stands as raw bytes, not as a JSON string, so it may hold line feeds; its
    // length, not a line end, tells where it stops.
    LoadedSnapshot start = ParseStateSnapshot(text.substr(at), context.options);
    if (!start.error.empty()) {
        throw Refused("the start's state: " + start.error);
    }
    lesson.startMesh = std::move(start.mesh);
    lesson.start = std::move(start.settings);
    return lesson;
}

} // namespace

// Returns the text, or an empty one with `error` set when the lesson cannot be written. On success
// `error` is left as it was, so a caller that tests it must pass it in empty. `why` may be null.
std::string FormatLesson(const Lesson& lesson, std::string& error, FileReason* why) {
    try {
        std::string text(kMagic);
        // dump() without an indent puts no line breaks in its output and escapes those inside
        // texts. The format rests on this, since NextLine splits at each line feed.
        text += Header(lesson).dump() + '\n';
        for (const JournalEntry& entry : lesson.entries) {
            Json j = CommandText(entry.command);
            // The pass is added beside the command's own keys, where ParseWhole reads it before
            // passing the same object to ReadCommand.
            j["p"] = entry.pass;
            text += j.dump() + '\n';
        }
        // Formatted into a text of its own first, because its size has to be written ahead of it.
        const std::string state = FormatState(lesson.startMesh, lesson.start);
        text += "state " + std::to_string(state.size()) + '\n';
        text += state;
        return text;
    } catch (const Refused& refused) {
        error = refused.what();
        if (why != nullptr) {
            *why = FileReason(refused.code);
        }
        return {};
    }
}

// Reports failure in the result: a non-empty `error` means the reading failed, and `why` then
// holds the reason. Callers must look at `error` before they use the lesson.
ReadLesson ParseLesson(std::string_view text, const StateReadOptions& options) {
    ReadLesson read;
    try {
        read.lesson = ParseWhole(text, Context{options});
    } catch (const Refused& refused) {
        read.error = refused.what();
        read.why = FileReason(refused.code);
    } catch (const Json::exception&) {
        // Catches what the JSON library itself throws when a value has the wrong type for a call
        // that the readers' own checks did not cover. No entry number is given, since the handler
        // in ParseWhole takes just Refused.
        read.error = "not a lesson (a value is not what its place needs)";
        read.why = FileReason(ReasonCode::DamagedLesson);
    } catch (const std::bad_alloc&) {
        // A lesson can pass the size checks and still need more memory than there is once meshes
        // are built; this is reported as an ordinary error.
        read.error = "there is not enough memory for the lesson";
        read.why = FileReason(ReasonCode::OutOfMemory);
    }
    if (!read.error.empty()) {
        // A failed reading hands back an empty lesson, never a half-filled one.
        read.lesson = Lesson{};
    }
    return read;
}

ReadLesson ReadLessonFile(const std::string& fileName) {
    ReadLesson read;
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        read.error = fileName + ": cannot open the file";
        read.why = FileReason(ReasonCode::CannotOpen).OfFile(fileName);
        return read;
    }
    std::string text;
    char buffer[1 << 16];
    // The budget limits the text held in memory; parsing it takes memory on top of that.
    const std::uint64_t limit = MemoryBudgetBytes();
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // Tested before appending, so `text` never grows past the limit. The size is counted as
        // the bytes arrive instead of being asked for beforehand, so a file that grows meanwhile
        // is covered too.
        if (text.size() + got > limit) {
            read.error = fileName + ": the file is larger than the memory budget (" +
                         DescribeBytes(limit) + ")";
            read.why = FileReason(ReasonCode::TooLarge).OfFile(fileName);
            return read;
        }
        text.append(buffer, got);
        // A short read means the end of the file or an error. A file of exactly 65536 bytes takes
        // a second read, which returns 0 and ends the loop.
        if (got < sizeof buffer) {
            break;
        }
    }
    // fread returns a short count for both cases, so the error flag is what tells a failed read
    // from the end. Without this test a partly read file would be reported as a damaged lesson.
    if (std::ferror(file.get())) {
        read.error = fileName + ": cannot read the file";
        read.why = FileReason(ReasonCode::CannotRead).OfFile(fileName);
        return read;
    }
    // Replaces the whole result, so the file name has to be added to the error and the reason
    // afterwards.
    read = ParseLesson(text);
    if (!read.error.empty()) {
        read.error = fileName + ": " + read.error;
        read.why = read.why.OfFile(fileName);
    }
    return read;
}

std::string WriteLessonFile(const std::string& fileName, const Lesson& lesson, FileReason* why) {
    std::string error;
    FileReason refused;
    // The lesson is formatted completely before the file is touched, so a refused one leaves an
    // existing file of that name as it was. The reason goes to a local first, as the file name
    // must be added to it and `why` may be null.
    const std::string text = FormatLesson(lesson, error, &refused);
    if (!error.empty()) {
        if (why != nullptr) {
            *why = refused.OfFile(fileName);
        }
        return fileName + ": " + error;
    }
    return WriteWholeFile(fileName, text.data(), text.size(), why);
}
