"""Gelvora from Python: deformable bodies as mass-spring networks.

A World is what the window and the runner gelvora-sim step: one mesh of
nodes and springs with its parameters, floor and time. It is made from a
lattice or from any file Gelvora reads, imports or loads, changed only
through the world's commands (the same as the window's and the runner's) and
stepped pass by pass with the interpreter lock let go.

    import gelvora
    world = gelvora.World.lattice(8, 8, 8, spring_constant=2.0, time_increment=0.02)
    world.gravity = 9.81
    world.fix(0)
    world.step(100)
    print(world.time, world.energy().total)

Numbers reach the world as the runner reads its command line (the shortest
text of a float, read in single precision), so a script that does what a
command line does writes the same files byte for byte.

Arrays: world.positions, velocities, forces, total_forces, masses, fixed,
spring_ends, rest_lengths and spring_constants are NumPy views of the
world's own storage (no copies, read-only: change the world through its
methods). Units are the model's: lengths, masses, seconds.

    positions, velocities, forces, total_forces: float32, (nodes, 3)
    masses: float32, (nodes,);  fixed: bool, (nodes,)
    spring_ends: int32, (slots, 2);  rest_lengths, spring_constants: float32, (slots,)

Springs are listed by their record slot in the world's storage: a slot
freed by a cut or a tear has the ends (-1, -1), and its rest length and
constant mean nothing. A view shows the world as it is now: after a step
it shows the new positions. Once the mesh is replaced (open, load, add_body)
or its springs change (a cut, a tear), views taken before are refused with
StaleViewError; take them from the world again. Their memory stays valid as
long as any array refers to it, so even np.asarray(view), which drops the
check, never reads freed memory.

Errors are exceptions with the runner's messages: gelvora.Error for a file
that cannot be read, a body over the memory budget or an output that cannot
be written; gelvora.UnstableError when a pass leaves a node non-finite;
ValueError for a value the runner refuses; IndexError for a node that does
not exist.
"""

from __future__ import annotations

import math as _math
import os as _os
from typing import Callable, Iterable, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as _np

from . import _gelvora
from ._gelvora import Error, StaleViewError, UnstableError

__all__ = [
    "World",
    "View",
    "Energy",
    "Recording",
    "Error",
    "UnstableError",
    "StaleViewError",
    "set_max_memory",
    "max_memory",
    "memory_budget",
]

PathLike = Union[str, "_os.PathLike[str]"]


def _text(value) -> str:
    """A value as the runner's command line would give it."""
    if isinstance(value, bool):
        raise TypeError("a flag option takes True or False as its keyword, not as a value")
    if isinstance(value, (int, _np.integer)):
        return str(int(value))
    if isinstance(value, (float, _np.floating)):
        return repr(float(value))
    if isinstance(value, _os.PathLike):
        return _os.fspath(value)
    return str(value)


# Keywords of World.lattice and World.open: the runner's options that set a
# world up (snake_case for the dashes).
_SET_UP_OPTIONS = (
    "mass", "spring_constant", "damping", "pre_tension", "time_increment", "min_node_force",
    "tear_strain", "gravity", "drag", "integrator", "floor", "threads", "density", "stiffness",
    "mesh_size", "max_memory", "friction", "contact_thickness", "material", "young", "poisson",
    "mass_damping", "stiffness_damping", "spacing",
)
_SET_UP_FLAGS = {"keep_units": "--keep-units", "contact": "--contact"}


def _options(kwargs) -> list:
    args = []
    for name, value in kwargs.items():
        if name == "diagonals":
            if not value:
                args.append("--no-diagonals")
        elif name in _SET_UP_FLAGS:
            if value:
                args.append(_SET_UP_FLAGS[name])
        elif name == "rotate":
            args += ["--rotate"] + [_text(float(v)) for v in value]
        elif name == "fix_box":
            boxes = [value] if len(value) == 6 and not isinstance(value[0], (tuple, list)) else value
            for box in boxes:
                args += ["--fix-box"] + [_text(float(v)) for v in box]
        elif name in _SET_UP_OPTIONS:
            args += ["--" + name.replace("_", "-"), _text(value)]
        else:
            raise TypeError(f"unknown option {name!r}")
    return args


class View(_np.ndarray):
    """A read-only NumPy view of a world's storage, checked on use.

    Indexing, printing, NumPy functions and ufuncs first check that the
    world still has the mesh and the springs the view was taken of, and
    raise StaleViewError otherwise. Their results are plain arrays.
    """

    def __array_finalize__(self, obj):
        self._guard = getattr(obj, "_guard", None)

    def _check(self):
        guard = self.__dict__.get("_guard")
        if guard is not None:
            guard.check()

    @property
    def stale(self) -> bool:
        """True once the mesh was replaced or its springs changed."""
        guard = self.__dict__.get("_guard")
        return guard is not None and guard.stale

    def __array_ufunc__(self, ufunc, method, *inputs, **kwargs):
        inputs = tuple(_plain(x) for x in inputs)
        if "out" in kwargs:
            kwargs["out"] = tuple(_plain(x) for x in kwargs["out"])
        return getattr(ufunc, method)(*inputs, **kwargs)

    def __array_function__(self, func, types, args, kwargs):
        return func(*_plain_all(args), **_plain_all(kwargs))

    def __getitem__(self, key):
        self._check()
        result = super().__getitem__(key)
        return result.view(_np.ndarray) if isinstance(result, View) else result

    def __iter__(self):
        self._check()
        return iter(self.view(_np.ndarray))

    def __repr__(self):
        self._check()
        return "View(" + repr(self.view(_np.ndarray))[6:]

    def __str__(self):
        self._check()
        return str(self.view(_np.ndarray))

    def __array__(self, dtype=None):
        self._check()
        plain = self.view(_np.ndarray)
        return plain if dtype is None else plain.astype(dtype)

    def __reduce__(self):
        self._check()
        return self.view(_np.ndarray).copy().__reduce__()

    def copy(self, order="C"):
        """A plain array with the view's values."""
        self._check()
        return self.view(_np.ndarray).copy(order)

    def tolist(self):
        self._check()
        return self.view(_np.ndarray).tolist()

    def tobytes(self, order="C"):
        self._check()
        return self.view(_np.ndarray).tobytes(order)


def _plain(x):
    if isinstance(x, View):
        x._check()
        return x.view(_np.ndarray)
    return x


def _plain_all(x):
    if isinstance(x, View):
        return _plain(x)
    if isinstance(x, tuple):
        return tuple(_plain_all(v) for v in x)
    if isinstance(x, list):
        return [_plain_all(v) for v in x]
    if isinstance(x, dict):
        return {k: _plain_all(v) for k, v in x.items()}
    return x


class Energy(NamedTuple):
    """The mechanical energy of a state, model units, summed in double."""

    kinetic: float  #: sum of m |v|^2 / 2 over the free nodes
    spring: float  #: sum of k (L - L0)^2 / 2 over the springs
    elastic: float  #: the finite elements' strain energy (0 without elements)
    gravitational: float  #: sum of m g y over the free nodes (0 without gravity)
    total: float  #: the four together


class Recording:
    """Output files written as the runner writes them, until closed.

    Made by World.record. The rows of a pass are written when the next pass
    starts or the recording closes, so that a cut made between passes shows
    in the rows of the pass before it, as in the runner. Every file is
    written under a temporary name and put in place by close(); use it as a
    context manager. A recording dropped unclosed is closed then.
    """

    def __init__(self, handle):
        self._handle = handle

    def close(self) -> None:
        """Writes the last state, finishes the files and puts them in place."""
        self._handle.close()

    @property
    def closed(self) -> bool:
        """True once closed."""
        return self._handle.closed

    def __enter__(self) -> "Recording":
        return self

    def __exit__(self, *exc) -> None:
        if not self.closed:
            self.close()


def _parameter(option: str, doc: str):
    key = option.replace("-", "_")

    def get(self):
        return self._w.parameters()[key]

    def set(self, value):
        self._w.set_option("--" + option, _text(value))

    return property(get, set, doc=doc)


def _goes_on(answer) -> bool:
    """Whether a callback's answer lets the passes go on: anything but False."""
    return not (answer is False or (isinstance(answer, _np.bool_) and not answer))


class World:
    """A world of mass-spring bodies, stepped as the window and the runner step it.

    Make one with World.lattice or World.open. The parameters are attributes
    named as the runner's options; setting one changes the world through its
    commands, as the window does, and takes effect at the next pass.
    """

    def __init__(self):
        """An empty world (no nodes); World.lattice and World.open make bodies."""
        self._w = _gelvora._World()

    # -- making a world ----------------------------------------------------

    @classmethod
    def lattice(cls, nx: int, ny: int, nz: int, *, diagonals: bool = True, **options) -> "World":
        """A lattice of nx by ny by nz nodes, as gelvora-sim --lattice NX NY NZ builds it.

        Keywords are the runner's set-up options: mass, spring_constant,
        damping, pre_tension, time_increment, min_node_force, tear_strain,
        gravity, drag, integrator, floor, threads, max_memory, rotate
        (three angles in degrees), fix_box (x0, y0, z0, x1, y1, z1, or a
        list of them: the nodes built inside are fixed), contact=True,
        friction, contact_thickness, spacing, diagonals=False
        (--no-diagonals), and the finite-element material: material="fem",
        young, poisson, density, mass_damping, stiffness_damping.
        Raises ValueError with the runner's message for a value it refuses
        and gelvora.Error for a lattice over the memory budget.
        """
        world = cls()
        args = ["--lattice", _text(nx), _text(ny), _text(nz)]
        world._w.set_up(args + _options(dict(options, diagonals=diagonals)))
        return world

    @classmethod
    def open(cls, path: PathLike, **options) -> "World":
        """A world from any file Gelvora reads, imports or loads.

        A mesh-definition file (.dat), an imported mesh (.msh, .vtk, .node,
        .ele, .stl, .obj, .ply, .off), a state file (.vtu, as
        --load-state) or a scene file (.json, as --scene). Keywords as for
        lattice, plus density, stiffness, mesh_size and keep_units=True for
        an import. Raises gelvora.Error with the runner's message when the
        file cannot be read.
        """
        world = cls()
        world.load(path, **options)
        return world

    def load(self, path: PathLike, **options) -> None:
        """Replaces this world by the one of `path` (see open); views taken before are refused."""
        path = _os.fspath(path)
        lower = path.lower()
        if lower.endswith(".vtu"):
            args = ["--load-state", path]
        elif lower.endswith(".json"):
            args = ["--scene", path]
        else:
            args = ["--mesh", path]
        self._w.set_up(args + _options(options))

    def load_state(self, path: PathLike) -> None:
        """Replaces this world by a state file's (gelvora-sim --load-state)."""
        self._w.set_up(["--load-state", _os.fspath(path)])

    def add_body(
        self,
        source: Union[PathLike, Tuple[int, int, int]],
        *,
        position: Optional[Sequence[float]] = None,
        rotation: Sequence[float] = (0.0, 0.0, 0.0),
        scale: float = 1.0,
        above: bool = False,
        fixed: bool = False,
        mass: Optional[float] = None,
        spring_constant: Optional[float] = None,
        damping: Optional[float] = None,
        name: str = "",
    ) -> None:
        """Adds a body after the others' nodes: a lattice (nx, ny, nz) or a file.

        position: where the middle of its bounding box goes; rotation: degrees
        about x, then z, then y; scale: a factor about its middle; above: put
        it above the world's highest node; fixed: an obstacle (every node
        fixed); mass, spring_constant, damping: its own values. The time goes
        on. Raises gelvora.Error with the reason when it cannot be added.
        """
        if not isinstance(source, tuple):
            source = _os.fspath(source)
        self._w.add_body(source, None if position is None else tuple(position), tuple(rotation),
                         scale, above, fixed, mass, spring_constant, damping, name)

    # -- parameters --------------------------------------------------------

    time_increment = _parameter("time-increment", "Seconds of one pass (--time-increment).")
    min_node_force = _parameter(
        "min-node-force", "Retries of the explicit step run while a force changes more (--min-node-force).")
    mass = _parameter("mass", "Mass of every node (--mass); setting it gives every node this mass.")
    spring_constant = _parameter(
        "spring-constant", "Spring constant (--spring-constant); setting it gives every spring this value.")
    damping = _parameter("damping", "Spring damping (--damping); setting it gives every spring this value.")
    pre_tension = _parameter(
        "pre-tension", "Pre-tension of new springs (--pre-tension); rest lengths of existing springs stay.")
    gravity = _parameter("gravity", "Field along -y on every node, m/s^2 (--gravity).")
    drag = _parameter("drag", "Air drag: a force -drag * velocity on every node (--drag).")
    integrator = _parameter(
        "integrator", "The integrator's name: explicit, symplectic, implicit or projective (--integrator).")

    friction = _parameter("friction", "Coulomb coefficient of contact (--friction).")
    contact_thickness = _parameter(
        "contact-thickness", "Gap contact keeps, a fraction of the mean surface side (--contact-thickness).")

    @property
    def contact(self) -> bool:
        """Whether bodies touch: each pass pushes nodes out of the surfaces and above the floor (--contact)."""
        return self._w.parameters()["contact"]

    @contact.setter
    def contact(self, on: bool) -> None:
        self._w.set_option("--contact", "on" if on else "off")

    @property
    def material(self) -> str:
        """What the bodies are made of: "springs" or "fem" (--material; set when the world is made)."""
        return self._w.parameters()["material"]

    @property
    def elastic(self) -> dict:
        """The finite-element material in SI units: young (Pa), poisson, density (kg/m^3),
        mass_damping (1/s), stiffness_damping (s) (--young, ...; set when the world is made)."""
        return dict(self._w.parameters()["elastic"])

    @property
    def tear_strain(self) -> float:
        """A spring tears after a pass when longer than rest length * (1 + tear_strain) (--tear-strain).

        math.inf or None: never.
        """
        return self._w.parameters()["tear_strain"]

    @tear_strain.setter
    def tear_strain(self, value: Optional[float]) -> None:
        if value is None or value == _math.inf:
            self._w.set_tear_strain_infinite()
        else:
            self._w.set_option("--tear-strain", _text(value))

    @property
    def floor(self) -> Optional[float]:
        """Height of the floor every pass keeps nodes above (--floor); None: no floor."""
        return self._w.parameters()["floor"]

    @floor.setter
    def floor(self, value: Optional[float]) -> None:
        self._w.set_floor(None if value is None else float(value))

    @property
    def threads(self) -> int:
        """Threads of every pass (--threads); 0 chooses by the mesh's size. Any count gives the same bits."""
        return self._w.parameters()["threads"]

    @threads.setter
    def threads(self, value: int) -> None:
        self._w.set_option("--threads", _text(value))

    # -- stepping ----------------------------------------------------------

    def step(self, n: int = 1, callback: Optional[Callable[["World"], Optional[bool]]] = None) -> None:
        """Runs n passes, with the interpreter lock let go while they run.

        callback(world), if given, is called after every pass with the lock
        held (a controller may read views and set forces there; returning
        False stops the passes, any other result goes on). Raises gelvora.UnstableError, with the runner's
        message, once a pass leaves a node with a non-finite position or
        velocity; the world then steps no further.
        """
        if callback is None:
            self._w.step(n)
        else:
            self._w.step(n, lambda: _goes_on(callback(self)))

    @property
    def time(self) -> float:
        """Simulated seconds: the single-precision sum of the increments."""
        return self._w.time()

    @property
    def step_count(self) -> int:
        """Passes run since the world was set up: the runner's step number."""
        return self._w.pass_count()

    def energy(self) -> Energy:
        """The kinetic, spring, elastic and gravitational energy of the state now (--energy's sums)."""
        return Energy(*self._w.energy())

    def stable_increment(self, integrator: Optional[str] = None) -> float:
        """The largest stable time increment estimated at the state now, s (inf: any).

        For the world's integrator, or the one named; gelvora-sim --stable-step.
        """
        return self._w.stable_increment(integrator or "")

    # -- loads, pins, a pull, cuts -------------------------------------------

    def set_force(self, node: int, force: Sequence[float]) -> None:
        """The external force on a node (--force NODE FX FY FZ); zero clears it."""
        self._w.set_force(node, tuple(force))

    def clear_forces(self) -> None:
        """Every node's external force to zero."""
        self._w.clear_forces()

    def fix_box(self, low: Sequence[float], high: Sequence[float]) -> None:
        """Pins every node whose position now lies in the box from low to high (--fix-box)."""
        self._w.apply_loads(["--fix-box"] + [_text(float(v)) for v in (*low, *high)])

    def fix(self, node: int, fixed: bool = True) -> None:
        """Pins a node (--fix NODE), or releases it with fixed=False."""
        self._w.set_fixed(node, fixed)

    def pull(self, node: int, target: Sequence[float], radius: float = 0.0) -> None:
        """Takes hold of a node and pulls it towards target, as the window's mouse does.

        With radius > 0 (model units, --grab-radius) the hand also takes the nodes
        the springs join to it within the radius, each towards the target moved by
        its offset, weighted (1 - (d/radius)**2)**2; ValueError for a negative one.
        """
        self._w.start_pull(node, tuple(target), float(radius))

    def aim(self, target: Sequence[float]) -> None:
        """Moves the held pull's target; gelvora.Error when nothing is held."""
        self._w.aim_pull(tuple(target))

    def release(self) -> bool:
        """Lets go of the pulled node; False when nothing was held."""
        return self._w.end_pull()

    def cut(self, point: Sequence[float], normal: Sequence[float]) -> int:
        """Removes every spring the plane through point with normal separates (--cut).

        Returns how many were removed. Views of springs taken before are refused.
        """
        return self._w.cut_plane(tuple(point), tuple(normal))

    def rotate(self, ax: float, ay: float, az: float) -> None:
        """Turns the body, degrees about x, then z, then y (--rotate)."""
        self._w.rotate((ax, ay, az))

    # -- files ---------------------------------------------------------------

    def save_state(self, path: PathLike) -> None:
        """Writes the state file (--save-state): open or load_state continues from it bit for bit."""
        self._w.save_state(_os.fspath(path))

    def save_surface(self, path: PathLike) -> None:
        """Writes every body's surface as it is now as an OBJ file (--surface-out)."""
        self._w.save_surface(_os.fspath(path))

    def record(
        self,
        out: Optional[PathLike] = None,
        *,
        format: str = "csv",
        every: int = 0,
        energy: Optional[PathLike] = None,
    ) -> Recording:
        """Writes the states (--out, --format csv|json|vtk, --every) and energy rows (--energy).

        From this pass on, as the runner writes them: with every=0 only the
        last state (at close), else the state now and every `every` passes; a
        VTK series needs %d in its name. Energy rows: now and after every pass.
        """
        handle = self._w.record(
            "" if out is None else _os.fspath(out), format, every,
            "" if energy is None else _os.fspath(energy))
        return Recording(handle)

    # -- views ---------------------------------------------------------------

    def _view(self, name: str) -> View:
        array = self._w.view(name)
        view = array.view(View)
        view._guard = array.base if isinstance(array.base, _gelvora._ViewGuard) else None
        return view

    @property
    def node_count(self) -> int:
        """Nodes of the mesh."""
        return self._w.node_count()

    @property
    def spring_count(self) -> int:
        """Springs of the mesh."""
        return self._w.spring_count()

    positions = property(lambda self: self._view("positions"),
                         doc="Node positions, float32 (nodes, 3), a read-only view.")
    velocities = property(lambda self: self._view("velocities"),
                          doc="Node velocities, float32 (nodes, 3), a read-only view.")
    forces = property(lambda self: self._view("forces"),
                      doc="External forces (set_force), float32 (nodes, 3), a read-only view.")
    total_forces = property(lambda self: self._view("total_forces"),
                            doc="Each node's total force of the last pass, float32 (nodes, 3), a read-only view.")
    masses = property(lambda self: self._view("masses"),
                      doc="Node masses, float32 (nodes,), a read-only view.")
    fixed = property(lambda self: self._view("fixed"),
                     doc="Fixed flags (fix), bool (nodes,), a read-only view.")
    spring_ends = property(lambda self: self._view("spring_ends"),
                           doc="Both ends of the spring in each slot, int32 (slots, 2); (-1, -1): a free slot.")
    rest_lengths = property(lambda self: self._view("rest_lengths"),
                            doc="Rest length of the spring in each slot, float32 (slots,), a read-only view.")
    spring_constants = property(lambda self: self._view("spring_constants"),
                                doc="Spring constant of each slot, float32 (slots,), a read-only view.")

    def __repr__(self) -> str:
        return f"<gelvora.World: {self.node_count} nodes, {self.spring_count} springs, t={self.time:g} s>"


def set_max_memory(size: Union[int, str, None]) -> None:
    """Caps the memory budget of every new body (--max-memory: bytes, or '512M', '2G'); None or 0: no cap."""
    _gelvora.set_max_memory("" if size is None else _text(size))


def max_memory() -> int:
    """The cap set by set_max_memory in bytes; 0: none."""
    return _gelvora.max_memory()


def memory_budget() -> int:
    """The memory a new body may take, in bytes."""
    return _gelvora.memory_budget()
