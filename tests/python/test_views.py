"""NumPy views of a world: shared memory, shapes, read-only, refused once stale."""

import numpy as np
import pytest

import gelvora

# name, dtype, shape of a 3x3x3 lattice with diagonals (27 nodes; its springs by slot)
VIEWS = [
    ("positions", np.float32, (27, 3)),
    ("velocities", np.float32, (27, 3)),
    ("forces", np.float32, (27, 3)),
    ("total_forces", np.float32, (27, 3)),
    ("masses", np.float32, (27,)),
    ("fixed", np.bool_, (27,)),
    ("spring_ends", np.int32, None),
    ("rest_lengths", np.float32, None),
    ("spring_constants", np.float32, None),
]


@pytest.fixture
def world():
    w = gelvora.World.lattice(3, 3, 3, spring_constant=2.0, mass=0.3, gravity=9.81)
    w.fix(0)
    w.set_force(26, (0.0, 0.5, 0.0))
    return w


@pytest.mark.parametrize("name,dtype,shape", VIEWS)
def test_views_share_the_worlds_memory_and_are_read_only(world, name, dtype, shape):
    view = getattr(world, name)
    again = getattr(world, name)
    assert view.dtype == dtype
    if shape is None:
        shape = (world.spring_count, 2) if name == "spring_ends" else (world.spring_count,)
    assert view.shape == shape
    assert np.shares_memory(view, again)
    assert not view.flags.writeable
    with pytest.raises(ValueError):
        view[0] = 1


def test_views_show_the_state_as_it_steps_and_hold_the_commands_values(world):
    positions, velocities = world.positions, world.velocities
    before = positions.copy()
    world.step(3)
    assert not np.array_equal(before, positions)
    assert np.array_equal(positions, world.positions)
    assert np.any(velocities != 0)
    assert world.fixed[0] and not world.fixed[1:].any()
    assert np.array_equal(world.forces[26], [0.0, 0.5, 0.0])
    assert np.all(world.masses == np.float32(0.3))
    assert np.all(world.spring_constants == np.float32(2.0))
    ends = world.spring_ends
    assert ends.min() == 0 and ends.max() == 26
    # A spring's rest length is the distance of its ends at creation.
    start = gelvora.World.lattice(3, 3, 3).positions
    lengths = np.linalg.norm(start[ends[:, 0]] - start[ends[:, 1]], axis=1)
    assert np.allclose(world.rest_lengths, lengths)


@pytest.mark.parametrize(
    "change",
    [
        lambda w, tmp: w.cut((0.0, 0.0, -0.75), (0.0, 0.0, 1.0)),
        lambda w, tmp: w.load(gelvora_state(w, tmp)),
        lambda w, tmp: w.add_body((2, 2, 2), position=(5.0, 0.0, 0.0)),
    ],
    ids=["cut", "load", "add_body"],
)
def test_a_view_of_a_changed_mesh_is_refused_but_its_memory_stays(world, tmp_path, change):
    positions, ends = world.positions, world.spring_ends
    held = np.asarray(positions)  # an unchecked array of the same memory
    before = held.copy()
    change(world, tmp_path)
    for view in (positions, ends):
        assert view.stale
        for use in (lambda v: v[0], lambda v: v + 1, lambda v: np.sum(v), repr, lambda v: v.copy()):
            with pytest.raises(gelvora.StaleViewError):
                use(view)
    assert np.array_equal(held, before)  # still readable: the old storage is kept
    assert not world.positions.stale


def gelvora_state(world, tmp):
    path = tmp / "state.vtu"
    world.save_state(path)
    return path


def test_tearing_in_a_step_makes_the_spring_views_stale():
    world = gelvora.World.lattice(3, 3, 3, tear_strain=0.05)
    world.fix(0)
    world.set_force(26, (0.0, 50.0, 0.0))
    ends = world.spring_ends
    world.step(20)
    assert world.spring_count < ends.shape[0]
    with pytest.raises(gelvora.StaleViewError):
        ends[0]
    free = (world.spring_ends[:, 0] == -1).sum()
    assert free == ends.shape[0] - world.spring_count


def test_an_empty_world_has_empty_views():
    world = gelvora.World()
    assert world.positions.shape == (0, 3)
    assert world.spring_ends.shape == (0, 2)
