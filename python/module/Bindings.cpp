// The extension module gelvora._gelvora: the world (World.h) as the class
// _World, its storage as NumPy arrays without copies, its refusals as Python
// exceptions. The documented interface is the package gelvora
// (python/gelvora/__init__.py), which wraps these.

#include "budget/MemoryBudget.h"
#include "network/Energy.h"
#include "network/Mesh.h"
#include "network/integrate/Integrator.h"
#include "network/integrate/StabilityEstimate.h"
#include "network/storage/MeshStorage.h"
#include "python/module/Recording.h"
#include "python/module/World.h"
#include "python/module/WorldErrors.h"
#include "tools/sim/options/NumberParsing.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;
using pyworld::CRecording;
using pyworld::CWorld;

namespace {

// The world's lock, taken with the interpreter lock let go while it waits, so
// that a pass's callback on the stepping thread can take the interpreter lock.
class CWorldLock {
public:
    // The caller must hold the interpreter lock. The first try succeeds at once when the world is
    // free or already locked by this thread, as the mutex is recursive; only a real wait lets the
    // interpreter lock go. It is taken back when `release` ends, with the world already locked;
    // other users of this class wait for the world without holding it.
    explicit CWorldLock(const CWorld& world) : m_lock(world.Mutex(), std::try_to_lock) {
        if (!m_lock.owns_lock()) {
            const py::gil_scoped_release release;
            m_lock.lock();
        }
    }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// What a view holds on to: the world, the storage of the mesh it shows (kept
// when the session lets go of the mesh) and the spring table, with the
// generation it was taken in. The NumPy array's base.
struct ViewGuard {
    // Held so that Stale() can still ask for the generation after the Python world object is gone.
    std::shared_ptr<CWorld> world;
    std::shared_ptr<pyworld::MeshKeep> keep;
    // Set only for the three spring arrays; for spring_ends it is also the memory shown, so it
    // must live as long as the array.
    std::shared_ptr<const std::vector<std::int32_t>> springEnds;
    std::uint64_t generation = 0;

    bool Stale() const { return world->Generation() != generation; }
    void Check() const {
        if (Stale()) {
            throw pyworld::StaleViewError(
                "this view shows a mesh that has since been replaced or whose springs have "
                "changed; take the view from the world again");
        }
    }
};

// An array over `data` (null: an empty one) with strides in bytes, read-only, its base `guard`.
template <typename T>
py::array View(const ViewGuard& guard, const void* data, std::vector<py::ssize_t> shape,
               std::vector<py::ssize_t> strides) {
    py::array array;
    bool empty = false;
    for (const py::ssize_t n : shape) {
        empty = empty || n == 0;
    }
    // NumPy gets an array of its own here, with no guard as base: there is nothing to keep alive.
    // With null data the first extent is made 0, so {5} becomes {0}, while {0, 3} keeps its three
    // columns.
    if (data == nullptr || empty) {
        if (data == nullptr) {
            shape[0] = 0; // no storage: no nodes or no spring slots
        }
        array = py::array_t<T>(shape);
    } else {
        // Given a base, pybind11 wraps the memory without copying it. py::cast puts a copy of the
        // guard in a Python _ViewGuard object, which the array holds until it is freed; the class
        // must therefore be registered before the first view is made.
        array = py::array_t<T>(shape, strides, static_cast<const T*>(data), py::cast(guard));
    }
    // Clears the writeable flag on both kinds of array: an assignment through the array, which
    // would bypass the world's lock, raises in NumPy instead.
    py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return array;
}

// One of the world's arrays by name; see gelvora.World for shapes and dtypes.
py::array WorldView(const std::shared_ptr<CWorld>& world, const std::string& name) {
    const CWorldLock lock(*world);
    ViewGuard guard{world, world->CurrentKeep(), nullptr, 0};
    const CMesh& mesh = world->Mesh();
    const auto n = static_cast<py::ssize_t>(mesh.m_nodeCount);
    // The storage is reached through node 0, so a mesh without nodes has none and its position,
    // velocity and mass views come out empty.
    MeshStorage* storage = n > 0 ? mesh.Nodes()[0].Storage() : nullptr;
    if (name == "spring_ends" || name == "rest_lengths" || name == "spring_constants") {
        guard.springEnds = world->SpringEnds();
    }
    // Read under the same lock as the mesh and the spring table, so the guard's number belongs to
    // what the view shows.
    guard.generation = world->Generation();
    constexpr auto kMotion = static_cast<py::ssize_t>(sizeof(NodeMotion));
    constexpr auto kFloat4 = static_cast<py::ssize_t>(sizeof(Float4));
    constexpr auto kFloat = static_cast<py::ssize_t>(sizeof(float));
    const auto motion = [&](std::size_t offset) -> const void* {
        return storage != nullptr
                   ? reinterpret_cast<const std::byte*>(storage->motion.get()) + offset
                   : nullptr;
    };
    const auto float4 = [&](const std::unique_ptr<Float4[]>& field) -> const void* {
        return storage != nullptr ? field.get() : nullptr;
    };
    // Strides are in bytes: element [i, k] lies i * kMotion + k * kFloat after node 0's position,
    // so rows step over whatever else a NodeMotion holds and no copy is needed.
    if (name == "positions") {
        return View<float>(guard, motion(offsetof(NodeMotion, position)), {n, 3},
                           {kMotion, kFloat});
    }
    if (name == "velocities") {
        return View<float>(guard, motion(offsetof(NodeMotion, velocity)), {n, 3},
                           {kMotion, kFloat});
    }
    // Rows are a whole Float4 apart but three columns are shown, so the rest of each Float4 stays
    // out of the array.
    if (name == "forces") {
        return View<float>(guard, float4(storage->externalForce), {n, 3}, {kFloat4, kFloat});
    }
    if (name == "total_forces") {
        return View<float>(guard, float4(storage->totalForce), {n, 3}, {kFloat4, kFloat});
    }
    if (name == "masses") {
        return View<float>(guard, storage != nullptr ? storage->mass.get() : nullptr, {n},
                           {kFloat});
    }
    if (name == "fixed") {
        return View<bool>(guard, storage != nullptr ? storage->fixed.get() : nullptr, {n},
                          {static_cast<py::ssize_t>(sizeof(bool))});
    }
    // Every per-node name has returned by now, so a null table means the name is unknown. The test
    // must come before the table's size is read.
    if (!guard.springEnds) {
        throw py::key_error("no view named " + name);
    }
    // Two ends per slot: a table of 12 entries describes 6 slots.
    const auto slots = static_cast<py::ssize_t>(guard.springEnds->size() / 2);
    if (name == "spring_ends") {
        return View<std::int32_t>(guard, guard.springEnds->data(), {slots, 2},
                                  {2 * static_cast<py::ssize_t>(sizeof(std::int32_t)),
                                   static_cast<py::ssize_t>(sizeof(std::int32_t))});
    }
    const SpringParameters* records = storage != nullptr ? storage->ParameterRecords() : nullptr;
    const auto field = [&](std::size_t offset) -> const void* {
        return records != nullptr ? reinterpret_cast<const std::byte*>(records) + offset : nullptr;
    };
    constexpr auto kRecord = static_cast<py::ssize_t>(sizeof(SpringParameters));
    if (name == "rest_lengths") {
        return View<float>(guard, field(offsetof(SpringParameters, restLength)), {slots},
                           {kRecord});
    }
    if (name == "spring_constants") {
        return View<float>(guard, field(offsetof(SpringParameters, springConstant)), {slots},
                           {kRecord});
    }
    throw py::key_error("no view named " + name);
}

// A number as the runner reads it from its command line: the shortest text
// of the double, parsed to single precision. ValueError for one that is not finite.
float RunnerFloat(double value) {
    // repr gives the shortest text that reads back as the same double, 0.1 giving "0.1", so a
    // value passed from Python takes the same route as text typed after a runner option. It needs
    // the interpreter lock, so callers convert before letting that go.
    const std::string text = py::repr(py::float_(value));
    const std::optional<float> parsed = ParseFloat(text);
    if (!parsed) {
        throw pyworld::OptionError("'" + text + "' is not a finite number");
    }
    return *parsed;
}

std::array<float, 3> RunnerFloats(const std::array<double, 3>& values) {
    return {RunnerFloat(values[0]), RunnerFloat(values[1]), RunnerFloat(values[2])};
}
// Rounds to single precision and widens back, which is exact: 0.1 comes out as about
// 0.10000000149. This serves calls that take doubles but should see the runner's values.
std::array<double, 3> RunnerFloatsAsDouble(const std::array<double, 3>& values) {
    const std::array<float, 3> f = RunnerFloats(values);
    return {f[0], f[1], f[2]};
}

py::dict Parameters(const CWorld& world) {
    const CWorldLock lock(world);
    const SimulationParameters& p = world.Session().Parameters();
    py::dict d;
    d["mass"] = p.nodeMass;
    d["spring_constant"] = p.springConstant;
    d["damping"] = p.damping;
    d["pre_tension"] = p.preTension;
    d["time_increment"] = p.timeIncrement;
    d["min_node_force"] = p.minNodeForce;
    d["tear_strain"] = p.tearStrain;
    d["gravity"] = p.gravity;
    d["drag"] = p.drag;
    d["integrator"] = std::string(IntegratorName(p.integrator));
    d["contact"] = p.contact;
    d["friction"] = p.friction;
    d["contact_thickness"] = p.contactThickness;
    d["material"] = std::string(fem::MaterialName(p.material));
    py::dict elastic;
    elastic["young"] = p.elastic.young;
    elastic["poisson"] = p.elastic.poisson;
    elastic["density"] = p.elastic.density;
    elastic["mass_damping"] = p.elastic.massDamping;
    elastic["stiffness_damping"] = p.elastic.stiffnessDamping;
    d["elastic"] = elastic;
    // No floor shows as None, since 0 is a height like any other. Both branches are made
    // py::object so that the conditional has one type.
    const std::optional<float> floor = world.Session().FloorHeight();
    d["floor"] = floor ? py::object(py::float_(*floor)) : py::object(py::none());
    d["threads"] = world.Threads();
    return d;
}

// Runs the passes with the interpreter lock let go; `callback` (None: none)
// is called after each with the lock held. An exception in it stops the
// passes and is raised.
void Step(const std::shared_ptr<CWorld>& world, std::int64_t passes, const py::object& callback,
          bool& stepping) {
    if (passes < 0) {
        throw pyworld::OptionError("'" + std::to_string(passes) + "' must be at least 0");
    }
    // Held for all the passes, not taken anew for each: other threads wait until the last one is
    // done, while a callback on this thread can still use the world because the mutex is
    // recursive.
    const CWorldLock lock(*world);
    // The recursive mutex would let a callback back in here, so this flag is what keeps passes
    // from nesting. It is read under the lock: a call from another thread first waits for the
    // running one and then finds it false.
    if (stepping) {
        throw pyworld::WorldError("step() cannot be called from its own callback");
    }
    bool failed = false;
    std::function<bool()> afterPass;
    if (!callback.is_none()) {
        afterPass = [&] {
            // Declared first so that it is destroyed last: `answer` must give up its reference
            // while the interpreter lock is held.
            const py::gil_scoped_acquire acquire;
            try {
                const py::object answer = callback();
                // None, which a Python function without a return gives, means go on; otherwise the
                // answer's truth decides, so 0 or False stops after this pass. PyObject_IsTrue
                // gives -1 when asking for the truth raised.
                const int goesOn = answer.is_none() ? 1 : PyObject_IsTrue(answer.ptr());
                if (goesOn < 0) {
                    throw py::error_already_set();
                }
                return goesOn != 0;
            } catch (py::error_already_set& error) {
                error.restore(); // raised again once the passes have stopped
                failed = true;
                return false;
            }
        };
    }
    stepping = true;
    try {
        // Its scope ends before the flag and the error are looked at, so the interpreter lock is
        // back by then, also when Step throws.
        const py::gil_scoped_release release;
        world->Step(passes, afterPass);
    } catch (...) {
        // Reset on this path too; otherwise every later step() on this world would be refused.
        stepping = false;
        throw;
    }
    stepping = false;
    if (failed) {
        // Takes over the error restored in the callback; it needs the interpreter lock, held again
        // here.
        throw py::error_already_set();
    }
}

// The Python-side handle of a world: the world and whether it is stepping.
struct PyWorld {
    std::shared_ptr<CWorld> world = std::make_shared<CWorld>();
    bool stepping = false;
};

// A recording and the world whose passes it writes.
struct PyRecording {
    PyRecording(std::shared_ptr<CWorld> w, std::shared_ptr<CRecording> r)
        : world(std::move(w)), recording(std::move(r)) {}
    // Not copyable: a copy's destructor would close the recording that the other still uses.
    PyRecording(const PyRecording&) = delete;
    PyRecording& operator=(const PyRecording&) = delete;

    std::shared_ptr<CWorld> world;
    std::shared_ptr<CRecording> recording;

    void Close() {
        const CWorldLock lock(*world);
        // Left unset when the world's removals are not active, so Finish can tell that from
        // removals with nothing in them.
        std::optional<SpringRemovals> removals;
        if (world->RemovalsActive()) {
            removals = world->Removals();
        }
        recording->Finish(world->Session(), world->PassCount(), removals);
    }
    ~PyRecording() {
        if (!recording || recording->Finished()) {
            return;
        }
        // An exception must not leave a destructor, which would end the process, so a failed write
        // is reported only by an explicit close().
        try {
            Close(); // a recording let go of unclosed still leaves its files
        } catch (const std::exception&) {
        }
    }
};

} // namespace

PYBIND11_MODULE(_gelvora, m) {
    m.doc() = "The compiled core of the gelvora package; use the package gelvora.";

    // Python code that catches Error also catches the two below, which take it as their base.
    // pybind11 tries the translator registered last first, so the more special errors are
    // registered after the general one.
    const auto& error = py::register_exception<pyworld::WorldError>(m, "Error", PyExc_RuntimeError);
    py::register_exception<pyworld::UnstableError>(m, "UnstableError", error.ptr());
    py::register_exception<pyworld::StaleViewError>(m, "StaleViewError", error.ptr());

    // Registered although no method hands one out: View casts a guard to Python as the array's
    // base, and through that base the stale check can be reached from Python.
    py::class_<ViewGuard>(m, "_ViewGuard", "What a view of a world holds on to.")
        .def_property_readonly("stale", &ViewGuard::Stale,
                               "True once the mesh was replaced or its springs changed.")
        .def("check", &ViewGuard::Check, "Raises StaleViewError when the view is stale.");

    py::class_<PyRecording, std::shared_ptr<PyRecording>>(
        m, "_Recording", "Output files written as the runner writes them.")
        .def("close", &PyRecording::Close, "Writes the last state and commits the files.")
        .def_property_readonly("closed",
                               [](const PyRecording& r) { return r.recording->Finished(); });

    py::class_<PyWorld>(m, "_World", "A world; see gelvora.World.")
        .def(py::init<>())
        .def(
            "set_up",
            [](PyWorld& w, const std::vector<std::string>& args) {
                const CWorldLock lock(*w.world);
                w.world->SetUp(args);
            },
            "Replaces the world by the runner's options' one.")
        .def(
            "set_option",
            [](PyWorld& w, const std::string& option, const std::string& text) {
                const CWorldLock lock(*w.world);
                w.world->SetOption(option, text);
            },
            "Changes a value as the runner option would set it.")
        .def(
            "apply_loads",
            [](PyWorld& w, const std::vector<std::string>& args) {
                const CWorldLock lock(*w.world);
                w.world->ApplyLoads(args);
            },
            "Applies the runner's load options (--fix-box, ...) to the world now.")
        .def(
            "set_tear_strain_infinite",
            [](PyWorld& w) {
                const CWorldLock lock(*w.world);
                // Infinity is a threshold no finite strain exceeds. It is submitted directly as a
                // command, since the route through RunnerFloat refuses numbers that are not
                // finite.
                w.world->Session().Submit(
                    command::SetTearStrain{std::numeric_limits<float>::infinity()});
            },
            "No tearing.")
        .def(
            "set_floor",
            [](PyWorld& w, std::optional<double> height) {
                const CWorldLock lock(*w.world);
                // None takes the floor away; a number, 0 included, sets it after the runner's
                // rounding.
                w.world->SetFloor(height ? std::optional<float>(RunnerFloat(*height))
                                         : std::nullopt);
            },
            "The floor's height, or None.")
        .def("parameters", [](const PyWorld& w) { return Parameters(*w.world); })
        .def(
            "step",
            [](PyWorld& w, std::int64_t passes, const py::object& callback) {
                Step(w.world, passes, callback, w.stepping);
            },
            py::arg("passes"), py::arg("callback") = py::none())
        .def("time",
             [](const PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 return w.world->Session().SimulationTime();
             })
        .def("pass_count",
             [](const PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 return w.world->PassCount();
             })
        .def("node_count",
             [](const PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 return w.world->Mesh().m_nodeCount;
             })
        .def("spring_count",
             [](const PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 const CMesh& mesh = w.world->Mesh();
                 return mesh.m_nodeCount > 0 ? mesh.Nodes()[0].Storage()->SpringCount()
                                             : std::int64_t{0};
             })
        .def("generation", [](const PyWorld& w) { return w.world->Generation(); })
        .def("view",
             [](const PyWorld& w, const std::string& name) { return WorldView(w.world, name); })
        .def("energy",
             [](const PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 const MeshEnergy e =
                     ComputeEnergy(w.world->Mesh(), w.world->Session().Parameters().gravity);
                 // A plain tuple, so the order is the interface: kinetic, spring, elastic,
                 // gravitational, then the total.
                 return py::make_tuple(e.kinetic, e.spring, e.elastic, e.gravitational, e.Total());
             })
        .def("stable_increment",
             [](const PyWorld& w, const std::string& integrator) {
                 const CWorldLock lock(*w.world);
                 const SimulationParameters& p = w.world->Session().Parameters();
                 // An empty name asks about the integrator the world uses now. A named one is only
                 // tried in the estimate; the world's own setting stays as it is, and its drag is
                 // used either way.
                 Integrator chosen = p.integrator;
                 if (!integrator.empty()) {
                     const std::optional<Integrator> named = IntegratorFromName(integrator);
                     if (!named) {
                         throw pyworld::OptionError("'" + integrator + "' is not an integrator");
                     }
                     chosen = *named;
                 }
                 return EstimateStability(w.world->Mesh(), chosen, p.drag).stableIncrement;
             })
        .def("set_force",
             [](PyWorld& w, std::int64_t node, const std::array<double, 3>& force) {
                 // Converted before locking, so a number that is refused raises without waiting
                 // for the world.
                 const std::array<float, 3> f = RunnerFloats(force);
                 const CWorldLock lock(*w.world);
                 w.world->SetForce(node, f);
             })
        .def("clear_forces",
             [](PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 w.world->ClearForces();
             })
        .def("set_fixed",
             [](PyWorld& w, std::int64_t node, bool fixed) {
                 const CWorldLock lock(*w.world);
                 w.world->SetFixed(node, fixed);
             })
        .def(
            "start_pull",
            [](PyWorld& w, std::int64_t node, const std::array<double, 3>& target, double radius) {
                const CWorldLock lock(*w.world);
                w.world->StartPull(node, target, radius);
            },
            py::arg("node"), py::arg("target"), py::arg("radius") = 0.0)
        .def("aim_pull",
             [](PyWorld& w, const std::array<double, 3>& target) {
                 const CWorldLock lock(*w.world);
                 w.world->AimPull(target);
             })
        .def("end_pull",
             [](PyWorld& w) {
                 const CWorldLock lock(*w.world);
                 return w.world->EndPull();
             })
        .def("cut_plane",
             [](PyWorld& w, const std::array<double, 3>& point,
                const std::array<double, 3>& normal) {
                 const std::array<double, 3> p = RunnerFloatsAsDouble(point);
                 const std::array<double, 3> n = RunnerFloatsAsDouble(normal);
                 // Tested after the rounding, on the very numbers CutPlane receives. A zero vector
                 // names no plane; a normal of other than unit length passes.
                 if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) {
                     throw pyworld::OptionError("the normal has no direction");
                 }
                 const CWorldLock lock(*w.world);
                 return w.world->CutPlane(p, n);
             })
        .def("rotate",
             [](PyWorld& w, const std::array<double, 3>& degrees) {
                 const std::array<float, 3> d = RunnerFloats(degrees);
                 const CWorldLock lock(*w.world);
                 w.world->Rotate(d[0], d[1], d[2]);
             })
        .def("add_body",
             [](PyWorld& w, const py::object& source, std::optional<std::array<double, 3>> position,
                const std::array<double, 3>& rotation, double scale, bool above, bool fixed,
                std::optional<double> mass, std::optional<double> springConstant,
                std::optional<double> damping, const std::string& name) {
                 BodyRequest request;
                 // A string is a path, and the kind of file decides between a saved state and
                 // another body file. Anything else must convert to three integers, the lattice's
                 // size, or the cast throws.
                 if (py::isinstance<py::str>(source)) {
                     request.source = BodySource::File(source.cast<std::string>());
                     if (BodyFileKindOf(request.source.path) == BodyFileKind::State) {
                         request.source = BodySource::State(request.source.path);
                     }
                 } else {
                     const auto size = source.cast<std::array<std::int32_t, 3>>();
                     request.source = BodySource::Lattice(size[0], size[1], size[2]);
                 }
                 if (position) {
                     request.placement.position = RunnerFloats(*position);
                 }
                 request.placement.rotation = RunnerFloats(rotation);
                 request.placement.scale = RunnerFloat(scale);
                 request.aboveOthers = above;
                 request.fixed = fixed;
                 if (mass) {
                     request.values.mass = RunnerFloat(*mass);
                 }
                 if (springConstant) {
                     request.values.springConstant = RunnerFloat(*springConstant);
                 }
                 if (damping) {
                     request.values.damping = RunnerFloat(*damping);
                 }
                 request.name = name;
                 const CWorldLock lock(*w.world);
                 // Read under the lock and after any wait for it, so the request carries the
                 // parameters the world has at the moment the body is added.
                 request.parameters = w.world->Session().Parameters();
                 request.import = w.world->Import();
                 // From here on no Python object may be touched, which is why every argument was
                 // converted above. Declared after the lock, it ends first: the interpreter lock
                 // is taken back while the world is still locked, and other threads waiting for
                 // the world do not hold it.
                 const py::gil_scoped_release release; // an import can take a while
                 w.world->AddBody(request);
             })
        .def("save_state",
             [](const PyWorld& w, const std::string& path) {
                 const CWorldLock lock(*w.world);
                 w.world->SaveState(path);
             })
        .def("save_surface",
             [](PyWorld& w, const std::string& path) {
                 const CWorldLock lock(*w.world);
                 w.world->SaveSurface(path);
             })
        .def("record",
             [](PyWorld& w, const std::string& out, const std::string& format, std::int64_t every,
                const std::string& energy) {
                 const CWorldLock lock(*w.world);
                 // The recording gets its own share of the world, so it can still be closed when
                 // the Python world object is gone.
                 return std::make_shared<PyRecording>(w.world,
                                                      w.world->Record(out, format, every, energy));
             })
        .def("set_threads", [](PyWorld& w, int threads) {
            const CWorldLock lock(*w.world);
            w.world->SetThreads(threads);
        });

    m.def(
        "set_max_memory",
        [](const std::string& size) {
            // Both spellings lift the cap: 0 is the value that max_memory reports for none.
            if (size.empty() || size == "0") {
                SetMemoryBudgetCap(0);
                return;
            }
            const std::optional<std::uint64_t> bytes = ParseByteSize(size);
            // Thrown before the cap is touched, so a size that cannot be read leaves the old one
            // in force.
            if (!bytes) {
                throw pyworld::OptionError(
                    "'" + size + "' is not a size (a whole number of bytes, or with K, M, G or T)");
            }
            SetMemoryBudgetCap(*bytes);
        },
        "Caps the memory budget of every new body.");
    m.def("max_memory", &MemoryBudgetCap, "The cap of the memory budget in bytes; 0: none.");
    m.def("memory_budget", &MemoryBudgetBytes, "The memory budget of a new body in bytes.");
}
