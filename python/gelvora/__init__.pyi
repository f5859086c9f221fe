"""Type stubs of the gelvora package (see gelvora/__init__.py for the documentation)."""

import os
from typing import Callable, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

PathLike = Union[str, os.PathLike[str]]

class Error(RuntimeError): ...
class UnstableError(Error): ...
class StaleViewError(Error): ...

class View(np.ndarray):
    @property
    def stale(self) -> bool: ...

class Energy(NamedTuple):
    kinetic: float
    spring: float
    elastic: float
    gravitational: float
    total: float

class Recording:
    def close(self) -> None: ...
    @property
    def closed(self) -> bool: ...
    def __enter__(self) -> Recording: ...
    def __exit__(self, *exc: object) -> None: ...

class World:
    time_increment: float
    min_node_force: float
    mass: float
    spring_constant: float
    damping: float
    pre_tension: float
    gravity: float
    drag: float
    integrator: str
    tear_strain: Optional[float]
    floor: Optional[float]
    threads: int
    contact: bool
    friction: float
    contact_thickness: float
    @property
    def material(self) -> str: ...
    @property
    def elastic(self) -> dict[str, float]: ...
    def __init__(self) -> None: ...
    @classmethod
    def lattice(
        cls,
        nx: int,
        ny: int,
        nz: int,
        *,
        diagonals: bool = ...,
        mass: float = ...,
        spring_constant: float = ...,
        damping: float = ...,
        pre_tension: float = ...,
        time_increment: float = ...,
        min_node_force: float = ...,
        tear_strain: float = ...,
        gravity: float = ...,
        drag: float = ...,
        integrator: str = ...,
        floor: float = ...,
        threads: int = ...,
        max_memory: Union[int, str] = ...,
        rotate: Sequence[float] = ...,
        contact: bool = ...,
        friction: float = ...,
        contact_thickness: float = ...,
        fix_box: Sequence[float] | Sequence[Sequence[float]] = ...,
        spacing: float = ...,
        material: str = ...,
        young: float = ...,
        poisson: float = ...,
        density: float = ...,
        mass_damping: float = ...,
        stiffness_damping: float = ...,
    ) -> World: ...
    @classmethod
    def open(
        cls,
        path: PathLike,
        *,
        mass: float = ...,
        spring_constant: float = ...,
        damping: float = ...,
        pre_tension: float = ...,
        time_increment: float = ...,
        min_node_force: float = ...,
        tear_strain: float = ...,
        gravity: float = ...,
        drag: float = ...,
        integrator: str = ...,
        floor: float = ...,
        threads: int = ...,
        max_memory: Union[int, str] = ...,
        rotate: Sequence[float] = ...,
        density: float = ...,
        stiffness: float = ...,
        mesh_size: float = ...,
        keep_units: bool = ...,
        contact: bool = ...,
        friction: float = ...,
        contact_thickness: float = ...,
        fix_box: Sequence[float] | Sequence[Sequence[float]] = ...,
        spacing: float = ...,
        material: str = ...,
        young: float = ...,
        poisson: float = ...,
        mass_damping: float = ...,
        stiffness_damping: float = ...,
    ) -> World: ...
    def load(self, path: PathLike, **options: object) -> None: ...
    def load_state(self, path: PathLike) -> None: ...
    def add_body(
        self,
        source: Union[PathLike, Tuple[int, int, int]],
        *,
        position: Optional[Sequence[float]] = ...,
        rotation: Sequence[float] = ...,
        scale: float = ...,
        above: bool = ...,
        fixed: bool = ...,
        mass: Optional[float] = ...,
        spring_constant: Optional[float] = ...,
        damping: Optional[float] = ...,
        name: str = ...,
    ) -> None: ...
    def step(self, n: int = ..., callback: Optional[Callable[[World], Optional[bool]]] = ...) -> None: ...
    @property
    def time(self) -> float: ...
    @property
    def step_count(self) -> int: ...
    def energy(self) -> Energy: ...
    def stable_increment(self, integrator: Optional[str] = ...) -> float: ...
    def set_force(self, node: int, force: Sequence[float]) -> None: ...
    def clear_forces(self) -> None: ...
    def fix(self, node: int, fixed: bool = ...) -> None: ...
    def fix_box(self, low: Sequence[float], high: Sequence[float]) -> None: ...
    def pull(self, node: int, target: Sequence[float]) -> None: ...
    def aim(self, target: Sequence[float]) -> None: ...
    def release(self) -> bool: ...
    def cut(self, point: Sequence[float], normal: Sequence[float]) -> int: ...
    def rotate(self, ax: float, ay: float, az: float) -> None: ...
    def save_state(self, path: PathLike) -> None: ...
    def save_surface(self, path: PathLike) -> None: ...
    def record(
        self,
        out: Optional[PathLike] = ...,
        *,
        format: str = ...,
        every: int = ...,
        energy: Optional[PathLike] = ...,
    ) -> Recording: ...
    @property
    def node_count(self) -> int: ...
    @property
    def spring_count(self) -> int: ...
    @property
    def positions(self) -> View: ...  # float32 (nodes, 3)
    @property
    def velocities(self) -> View: ...  # float32 (nodes, 3)
    @property
    def forces(self) -> View: ...  # float32 (nodes, 3)
    @property
    def total_forces(self) -> View: ...  # float32 (nodes, 3)
    @property
    def masses(self) -> View: ...  # float32 (nodes,)
    @property
    def fixed(self) -> View: ...  # bool (nodes,)
    @property
    def spring_ends(self) -> View: ...  # int32 (slots, 2)
    @property
    def rest_lengths(self) -> View: ...  # float32 (slots,)
    @property
    def spring_constants(self) -> View: ...  # float32 (slots,)

def set_max_memory(size: Union[int, str, None]) -> None: ...
def max_memory() -> int: ...
def memory_budget() -> int: ...
