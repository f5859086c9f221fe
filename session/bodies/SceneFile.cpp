/*
 * Reads a JSON scene into a description and builds the world it describes. Reading is driven by
 * two tables that pair each key with a function checking and storing its value; the first Fault
 * ends the reading and travels up to ParseScene, which turns it into a message and a FileReason.
 * Rules that involve several keys of a body are checked after all its keys are in. BuildSceneWorld
 * then adds the bodies one after another in the scene's order, and a single failure gives up the
 * whole world.
 */
#include "session/bodies/SceneFile.h"

#include "meshfile/PrintableText.h"
#include "meshfile/RegularFile.h"
#include "network/Mesh.h"
#include "network/contact/Overlap.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Largest scene file read: a scene lists bodies, not their nodes.
constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;

// What went wrong where: the key path and the problem.
struct Fault {
    // A path such as "bodies[1].position[2]"; empty when the root itself is at fault, and Describe
    // then leaves it out.
    std::string key;
    std::string problem;
    ReasonCode code = ReasonCode::SceneValue; // what the window says of it, with the key
};
using Result = std::optional<Fault>;

// Checked both as double and as float, since 1e39 is finite as a double but infinite once
// narrowed. `out` is written only on success.
Result ReadNumber(const Json& value, const std::string& key, float& out) {
    if (!value.is_number()) {
        return Fault{key, "expected a number", ReasonCode::SceneNeedsNumber};
    }
    const double number = value.get<double>();
    const auto single = static_cast<float>(number);
    if (!std::isfinite(number) || !std::isfinite(single)) {
        return Fault{key, "expected a finite number", ReasonCode::SceneNeedsNumber};
    }
    out = single;
    return {};
}

// Tested after narrowing, so a tiny positive number such as 1e-60, which becomes 0 as a float, is
// refused too. Unlike in ReadNumber, `out` already holds the refused value on this failure.
Result ReadPositive(const Json& value, const std::string& key, float& out) {
    if (Result fault = ReadNumber(value, key, out)) {
        return fault;
    }
    if (!(out > 0.0f)) {
        return Fault{key, "must be greater than 0", ReasonCode::SceneNeedsPositive};
    }
    return {};
}

// Reads into a local first, so `out` stays unset on a fault. A JSON null is no number and is
// refused here; to leave a value unset, the key must be left out.
Result ReadOptional(const Json& value, const std::string& key, std::optional<float>& out,
                    bool positive = false) {
    float number = 0.0f;
    if (Result fault =
            positive ? ReadPositive(value, key, number) : ReadNumber(value, key, number)) {
        return fault;
    }
    out = number;
    return {};
}

// The fault names the single element, as in "position[1]". Elements before it have been stored by
// then, so a caller must not use `out` after a fault.
Result ReadTriple(const Json& value, const std::string& key, std::array<float, 3>& out) {
    if (!value.is_array() || value.size() != 3) {
        return Fault{key, "expected an array of three numbers", ReasonCode::SceneNeedsTriple};
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (Result fault =
                ReadNumber(value[axis], key + "[" + std::to_string(axis) + "]", out[axis])) {
            return fault;
        }
    }
    return {};
}

// Relative names count from the scene file's folder, not from the working directory: "../a.vtu" in
// a scene in "scenes" becomes "a.vtu". This is done on the text alone; whether the file exists
// shows only when the body is made.
Result ReadPath(const Json& value, const std::string& key, const std::filesystem::path& folder,
                std::string& out) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        return Fault{key, "expected a file name", ReasonCode::SceneNeedsFileName};
    }
    const std::filesystem::path path(value.get<std::string>());
    out = (path.is_absolute() ? path : folder / path).lexically_normal().string();
    return {};
}

// The world's keys, and the body's: each reads its value into the scene.
struct WorldKey {
    std::string_view name;
    // A plain function pointer, so the lambdas in the tables must not capture anything; what they
    // need comes in through the arguments.
    Result (*read)(const Json& value, const std::string& key, SceneWorldValues& world);
};
// Lives for the reading of one body and refers to the caller's body and folder. The count is kept
// because each source key overwrites the body's source, so the source alone cannot tell that two
// were given.
struct BodyContext {
    SceneBody& body;
    const std::filesystem::path& folder;
    int sources = 0; // lattice, file and state given
};
struct BodyKey {
    std::string_view name;
    Result (*read)(const Json& value, const std::string& key, BodyContext& body);
};

// Names are compared exactly, case included, and a key without a row is an error, so a new world
// key needs its row here. Each reader must check the type before calling get: a wrong type makes
// the JSON library throw, and ParseScene catches only what parsing throws.
constexpr WorldKey kWorldKeys[] = {
    {"integrator",
     [](const Json& v, const std::string& key, SceneWorldValues& w) -> Result {
         if (!v.is_string() || !IntegratorFromName(v.get<std::string>())) {
             return Fault{key,
                          "expected one of \"explicit\", \"symplectic\", \"implicit\", "
                          "\"projective\"",
                          ReasonCode::SceneNeedsIntegrator};
         }
         w.integrator = IntegratorFromName(v.get<std::string>());
         return {};
     }},
    {"timeIncrement",
     [](const Json& v, const std::string& key, SceneWorldValues& w) {
         return ReadOptional(v, key, w.timeIncrement, true);
     }},
    {"minNodeForce", [](const Json& v, const std::string& key,
                        SceneWorldValues& w) { return ReadOptional(v, key, w.minNodeForce); }},
    {"gravity", [](const Json& v, const std::string& key,
                   SceneWorldValues& w) { return ReadOptional(v, key, w.gravity); }},
    {"drag", [](const Json& v, const std::string& key,
                SceneWorldValues& w) { return ReadOptional(v, key, w.drag); }},
    {"floor",
     [](const Json& v, const std::string& key, SceneWorldValues& w) -> Result {
         // The one numeric key that accepts null.
         if (v.is_null()) {
             w.floor.reset(); // written out: no floor
             return {};
         }
         return ReadOptional(v, key, w.floor);
     }},
    {"tearStrain", [](const Json& v, const std::string& key,
                      SceneWorldValues& w) { return ReadOptional(v, key, w.tearStrain, true); }},
    {"contact",
     [](const Json& v, const std::string& key, SceneWorldValues& w) -> Result {
         if (!v.is_boolean()) {
             return Fault{key, "expected true or false"};
         }
         w.contact = v.get<bool>();
         return {};
     }},
    {"friction",
     [](const Json& v, const std::string& key, SceneWorldValues& w) -> Result {
         if (Result fault = ReadOptional(v, key, w.friction)) {
             return fault;
         }
         // ReadOptional has just set the value, so it can be dereferenced. Zero is allowed here,
         // which is why the positive check is not used.
         if (*w.friction < 0.0f) {
             return Fault{key, "must not be below 0"};
         }
         return {};
     }},
    {"contactThickness",
     [](const Json& v, const std::string& key, SceneWorldValues& w) {
         return ReadOptional(v, key, w.contactThickness, true);
     }},
    // "bodies" is read on its own (ReadBodies).
};

constexpr BodyKey kBodyKeys[] = {
    {"lattice",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (!v.is_array() || v.size() != 3) {
             return Fault{key, "expected an array of three whole numbers"};
         }
         std::array<std::int32_t, 3> size{};
         // The product is tested after each axis, so it never exceeds the square of the largest
         // int32, which fits 64 bits. For 2000, 2000, 2000 it is 4,000,000 after the second axis
         // and 8,000,000,000 after the third, which is refused.
         std::int64_t nodes = 1;
         for (std::size_t axis = 0; axis < 3; ++axis) {
             // 8.0 is refused, as the library keeps it as a floating-point number. An unsigned
             // value too large for std::int64_t turns negative in get and fails the lower bound.
             if (!v[axis].is_number_integer() || v[axis].get<std::int64_t>() < 1 ||
                 v[axis].get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                 return Fault{key + "[" + std::to_string(axis) + "]",
                              "expected a whole number of at least 1"};
             }
             size[axis] = static_cast<std::int32_t>(v[axis].get<std::int64_t>());
             nodes *= size[axis];
             if (nodes > std::numeric_limits<std::int32_t>::max()) {
                 return Fault{key, "has too many nodes"};
             }
         }
         // Replaces any source read before it in this body; ReadBody refuses the body unless the
         // count ends at exactly 1.
         b.body.source = BodySource::Lattice(size[0], size[1], size[2]);
         ++b.sources;
         return {};
     }},
    {"file",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         std::string path;
         if (Result fault = ReadPath(v, key, b.folder, path)) {
             return fault;
         }
         b.body.source = BodySource::File(std::move(path));
         ++b.sources;
         return {};
     }},
    {"state",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         std::string path;
         if (Result fault = ReadPath(v, key, b.folder, path)) {
             return fault;
         }
         b.body.source = BodySource::State(std::move(path));
         ++b.sources;
         return {};
     }},
    {"position",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         // A local triple keeps `position` unset on a fault; once set, even to the body's present
         // middle, the placement no longer counts as an identity.
         std::array<float, 3> position{};
         if (Result fault = ReadTriple(v, key, position)) {
             return fault;
         }
         b.body.placement.position = position;
         return {};
     }},
    {"rotation", [](const Json& v, const std::string& key,
                    BodyContext& b) { return ReadTriple(v, key, b.body.placement.rotation); }},
    {"scale", [](const Json& v, const std::string& key,
                 BodyContext& b) { return ReadPositive(v, key, b.body.placement.scale); }},
    {"mass", [](const Json& v, const std::string& key,
                BodyContext& b) { return ReadOptional(v, key, b.body.values.mass, true); }},
    {"density", [](const Json& v, const std::string& key,
                   BodyContext& b) { return ReadOptional(v, key, b.body.density, true); }},
    {"springConstant",
     [](const Json& v, const std::string& key, BodyContext& b) {
         return ReadOptional(v, key, b.body.values.springConstant);
     }},
    {"stiffness", [](const Json& v, const std::string& key,
                     BodyContext& b) { return ReadOptional(v, key, b.body.stiffness, true); }},
    {"damping", [](const Json& v, const std::string& key,
                   BodyContext& b) { return ReadOptional(v, key, b.body.values.damping); }},
    {"material",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (!v.is_string() || !fem::MaterialFromName(v.get<std::string>())) {
             return Fault{key, "expected \"springs\" or \"fem\""};
         }
         b.body.material = fem::MaterialFromName(v.get<std::string>());
         return {};
     }},
    {"young", [](const Json& v, const std::string& key,
                 BodyContext& b) { return ReadOptional(v, key, b.body.young, true); }},
    {"poisson",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (Result fault = ReadOptional(v, key, b.body.poisson)) {
             return fault;
         }
         // The bounds are excluded because the usual elastic constants divide by (1 + poisson) *
         // (1 - 2 * poisson), which is 0 at both ends.
         if (!(*b.body.poisson > -1.0f && *b.body.poisson < 0.5f)) {
             return Fault{key, "must lie between -1 and 0.5 (both excluded)"};
         }
         return {};
     }},
    {"fixed",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (!v.is_boolean()) {
             return Fault{key, "expected true or false"};
         }
         b.body.fixed = v.get<bool>();
         return {};
     }},
    {"free",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (!v.is_boolean()) {
             return Fault{key, "expected true or false"};
         }
         b.body.free = v.get<bool>();
         return {};
     }},
    {"name",
     [](const Json& v, const std::string& key, BodyContext& b) -> Result {
         if (!v.is_string()) {
             return Fault{key, "expected a text"};
         }
         b.body.name = v.get<std::string>();
         return {};
     }},
};

// Runs through the object's keys, not the table's, so that a misspelt key is found instead of
// passed over. The JSON type keeps its keys sorted, so of two faulty keys the alphabetically first
// is reported, wherever it stands in the file. `prefix` goes before the name, as in "bodies[0]."
// for a body and nothing for the root.
template <class Keys, class Target>
Result ReadKeys(const Json& object, const std::string& prefix, const Keys& keys, Target& target,
                std::string_view skipped = {}) {
    for (const auto& item : object.items()) {
        const std::string& name = item.key();
        const Json& value = item.value();
        const std::string key = prefix + name;
        if (name == skipped) {
            continue;
        }
        // The table is searched from the start for each key, which is enough for lists this short.
        const auto known = std::find_if(std::begin(keys), std::end(keys),
                                        [&](const auto& rule) { return rule.name == name; });
        if (known == std::end(keys)) {
            return Fault{key, "unknown key", ReasonCode::SceneUnknownKey};
        }
        if (Result fault = known->read(value, key, target)) {
            return fault;
        }
    }
    return {};
}

Result ReadBody(const Json& object, const std::string& key, const std::filesystem::path& folder,
                SceneBody& body) {
    if (!object.is_object()) {
        return Fault{key, "expected an object"};
    }
    // The rules across keys come after this reading, since the keys arrive in sorted order and not
    // in the order the rules would need.
    BodyContext context{body, folder};
    if (Result fault = ReadKeys(object, key + ".", kBodyKeys, context)) {
        return fault;
    }
    if (context.sources != 1) {
        return Fault{key, "needs exactly one of \"lattice\", \"file\", \"state\"",
                     ReasonCode::SceneNeedsOneSource};
    }
    if (body.values.mass && body.density) {
        return Fault{key, "gives both \"mass\" and \"density\""};
    }
    if (body.values.springConstant && body.stiffness) {
        return Fault{key, "gives both \"springConstant\" and \"stiffness\""};
    }
    // An unset material compares unequal, so only a "material" written in this body counts:
    // "young" without it is refused even if the base parameters are elastic.
    const bool elastic = body.material == fem::MaterialKind::Elastic;
    if ((body.young || body.poisson) && !elastic) {
        return Fault{key, "gives \"young\" or \"poisson\" without \"material\": \"fem\""};
    }
    if (elastic && body.values.mass) {
        return Fault{key, "gives \"mass\" with \"material\": \"fem\" (its masses come from "
                          "\"density\")"};
    }
    // A "scale" of 1 passes, as it cannot be told from a missing one.
    if (elastic && body.placement.scale != 1.0f) {
        return Fault{key, "gives \"scale\" with \"material\": \"fem\" (its rest shape is the "
                          "body as made)"};
    }
    if (elastic && body.source.kind == BodySource::Kind::State) {
        return Fault{key, "gives \"material\": \"fem\" to a state (a lattice or an imported "
                          "volume can be made of it)"};
    }
    return {};
}

Result ReadRoot(const Json& root, const std::filesystem::path& folder, SceneDescription& scene) {
    if (!root.is_object()) {
        return Fault{"", "expected an object"};
    }
    // "bodies" has no row in the table and would be an unknown key, so it is passed over here and
    // read below.
    if (Result fault = ReadKeys(root, "", kWorldKeys, scene.world, "bodies")) {
        return fault;
    }
    const auto bodies = root.find("bodies");
    if (bodies == root.end()) {
        return Fault{"bodies", "missing", ReasonCode::SceneNoBodies};
    }
    if (!bodies->is_array() || bodies->empty()) {
        return Fault{"bodies", "expected an array of at least one body", ReasonCode::SceneNoBodies};
    }
    // Each body starts with its defaults, and keys that are left out keep them.
    scene.bodies.resize(bodies->size());
    for (std::size_t b = 0; b < bodies->size(); ++b) {
        if (Result fault = ReadBody((*bodies)[b], "bodies[" + std::to_string(b) + "]", folder,
                                    scene.bodies[b])) {
            return fault;
        }
    }
    return {};
}

// Gives "scene.json: bodies[0].scale: must be greater than 0". The key is escaped as well as the
// file name, because an unknown key is text from the file.
std::string Describe(const std::string& fileName, const Fault& fault) {
    std::string text = EscapeControlCharacters(fileName) + ": ";
    if (!fault.key.empty()) {
        text += EscapeControlCharacters(fault.key) + ": ";
    }
    return text + fault.problem;
}

// The key that named the body's source, for messages.
std::string SourceKey(std::size_t index, const BodySource& source) {
    // The names are in the order of BodySource::Kind, whose value is the index; a new kind needs
    // its name at the same place.
    static constexpr const char* kNames[] = {"lattice", "file", "state"};
    return "bodies[" + std::to_string(index) + "]." + kNames[static_cast<int>(source.kind)];
}

} // namespace

// Values the scene leaves out keep what `parameters` held. `contact` is the exception: it is a
// plain bool and overwrites whatever was set. The floor is not carried over here, as
// BuildSceneWorld puts it into the world's floorHeight.
void SceneWorldValues::ApplyTo(SimulationParameters& parameters) const {
    parameters.integrator = integrator.value_or(parameters.integrator);
    parameters.timeIncrement = timeIncrement.value_or(parameters.timeIncrement);
    parameters.minNodeForce = minNodeForce.value_or(parameters.minNodeForce);
    parameters.gravity = gravity.value_or(parameters.gravity);
    parameters.drag = drag.value_or(parameters.drag);
    parameters.tearStrain = tearStrain.value_or(parameters.tearStrain);
    parameters.contact = contact;
    parameters.friction = friction.value_or(parameters.friction);
    parameters.contactThickness = contactThickness.value_or(parameters.contactThickness);
}

// `fileName` is not opened here; it supplies the folder for relative paths and the name for
// messages, so the text may come from anywhere.
ReadScene ParseScene(std::string_view text, const std::string& fileName) {
    ReadScene result;
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) { // bad syntax, or a number beyond a double
        result.error = Describe(fileName, {"", "not JSON: " + std::string(error.what())});
        result.why = FileReason(ReasonCode::NotJson).OfFile(fileName);
        return result;
    }
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    // Stands outside the try block, so the readers have to report bad values as a Fault and not by
    // an exception.
    if (Result fault = ReadRoot(root, folder, result.scene)) {
        result.error = Describe(fileName, *fault);
        result.why = FileReason(fault->code, {fault->key}).OfFile(fileName);
        // Drops what was read before the fault, so that no half-filled scene reaches a caller.
        result.scene = {};
    }
    return result;
}

ReadScene ReadSceneFile(const std::string& fileName) {
    ReadScene result;
    const FileHandle file = OpenRegularFile(fileName);
    if (!file) {
        result.error = EscapeControlCharacters(fileName) + ": cannot read the scene file";
        result.why = FileReason(ReasonCode::CannotRead).OfFile(fileName);
        return result;
    }
    std::string text;
    char buffer[65536];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, got);
        // Tested after each block, so at most one block of 64 KiB beyond the limit is ever held,
        // however long the file is.
        if (text.size() > kMaxSceneBytes) {
            result.error = EscapeControlCharacters(fileName) + ": larger than a scene file can be";
            result.why = FileReason(ReasonCode::TooLarge).OfFile(fileName);
            return result;
        }
    }
    // fread returns 0 at the end of the file and on an error alike; without this test a file cut
    // off by a read error would be parsed as if complete.
    if (std::ferror(file.get()) != 0) {
        result.error = EscapeControlCharacters(fileName) + ": cannot read the scene file";
        result.why = FileReason(ReasonCode::CannotRead).OfFile(fileName);
        return result;
    }
    return ParseScene(text, fileName);
}

// The parameters are `base` overlaid with the scene's world values, and each body gets its own
// copy, so one body's material or mass does not carry over to the next. A scene without bodies
// gives a null mesh and no error.
SceneWorld BuildSceneWorld(const SceneDescription& scene, const std::string& fileName,
                           const SimulationParameters& base, const ImportSettings& import,
                           std::uint64_t memoryLimit) {
    SceneWorld world;
    world.parameters = base;
    scene.world.ApplyTo(world.parameters);
    world.floorHeight = scene.world.floor;
    for (std::size_t b = 0; b < scene.bodies.size(); ++b) {
        const SceneBody& body = scene.bodies[b];
        BodyRequest request;
        request.source = body.source;
        request.placement = body.placement;
        request.fixed = body.fixed;
        request.free = body.free;
        request.name = body.name;
        request.parameters = world.parameters;
        request.import = import;
        // The body's own density and stiffness go before the import settings passed in, for this
        // body only, since `request.import` is a copy.
        request.import.density = body.density.value_or(import.density);
        request.import.stiffness = body.stiffness.value_or(import.stiffness);
        request.import.memoryLimit = memoryLimit;
        if (body.material) {
            request.parameters.material = *body.material;
        }
        // Asked of the request and not of the body, so a material that comes from the base
        // parameters counts as well. The density read from the scene thus serves both the import
        // settings and the elastic material.
        if (request.parameters.material == fem::MaterialKind::Elastic) {
            fem::Material& m = request.parameters.elastic;
            m.young = body.young ? double(*body.young) : m.young;
            m.poisson = body.poisson ? double(*body.poisson) : m.poisson;
            m.density = body.density ? double(*body.density) : m.density;
        }
        if (body.source.kind == BodySource::Kind::Lattice) {
            // A lattice is built with its values; other bodies get them afterwards.
            request.parameters.nodeMass = body.values.mass.value_or(base.nodeMass);
            request.parameters.springConstant =
                body.values.springConstant.value_or(base.springConstant);
            request.parameters.damping = body.values.damping.value_or(base.damping);
        } else {
            request.values = body.values;
        }
        // The world so far is only lent as a raw pointer, and the call gives back a mesh that
        // takes its place below. On the first round the pointer is null.
        AddedBody added = AddToWorld(world.mesh.get(), world.bodies, request, memoryLimit);
        if (!added.mesh) {
            world.error = Describe(fileName, {SourceKey(b, body.source), added.error});
            // The scene's reason names only the body's source key; the reason from making or
            // adding the body is attached as its cause.
            world.why =
                FileReason(ReasonCode::SceneBody, {SourceKey(b, body.source)}).OfFile(fileName);
            world.why.cause.push_back(added.why);
            world.cancelled = added.cancelled;
            // Bodies added before the failing one are given up too, so a caller gets either the
            // whole world or no mesh.
            world.mesh.reset();
            return world;
        }
        world.mesh = std::move(added.mesh);
    }
    if (scene.world.contact && world.mesh) {
        // Contact keeps bodies apart as they meet; one begun inside another stays there.
        if (const auto inside = contact::BodyInsideAnother(*world.mesh, world.bodies)) {
            const std::string inner = "bodies[" + std::to_string((*inside)[0]) + "]";
            const std::string outer = "bodies[" + std::to_string((*inside)[1]) + "]";
            world.error = Describe(fileName, {inner, "starts inside " + outer +
                                                         "; with contact on, the bodies must "
                                                         "start apart"});
            world.why = FileReason(ReasonCode::SceneBodyInside, {inner, outer}).OfFile(fileName);
            world.mesh.reset();
        }
    }
    return world;
}
