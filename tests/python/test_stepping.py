"""Stepping from Python: the same bits at any thread count, the lock let go, callbacks."""

import threading
import time

import numpy as np
import pytest

import gelvora


def pulled_lattice(threads):
    w = gelvora.World.lattice(6, 6, 6, gravity=9.81, threads=threads)
    w.fix(0)
    return w


def controller(world):
    # A controller reading the state and setting a force every pass.
    top = world.positions[215]
    world.set_force(215, (0.0, float(-top[1]) * 0.5, 0.0))


def test_a_callback_sees_every_pass_and_the_bits_do_not_depend_on_threads():
    results = []
    for threads in (1, 4):
        w = pulled_lattice(threads)
        seen = []
        w.step(12, callback=lambda world: (controller(world), seen.append(world.step_count)))
        assert seen == list(range(1, 13))
        results.append(w.positions.copy())
    assert np.array_equal(results[0], results[1])


def test_worlds_step_side_by_side_on_python_threads_as_one_after_the_other():
    alone = pulled_lattice(1)
    alone.step(15, callback=controller)
    worlds = [pulled_lattice(2) for _ in range(3)]
    threads = [threading.Thread(target=w.step, args=(15, controller)) for w in worlds]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for w in worlds:
        assert np.array_equal(w.positions, alone.positions)


def test_the_interpreter_runs_other_threads_while_a_world_steps():
    # A counter already running on another thread goes on counting while the
    # world steps: a step that held the interpreter lock would stop it for the
    # whole step. Only ticks inside the step count, so a busy machine that is
    # slow to start the counter cannot fail the test.
    w = gelvora.World.lattice(16, 16, 16, threads=1)
    ticks = []
    counting = threading.Event()
    done = threading.Event()

    def count():
        counting.set()
        while not done.is_set():
            ticks.append(time.perf_counter())

    counter = threading.Thread(target=count)
    counter.start()
    counting.wait()
    began = time.perf_counter()
    w.step(2000)
    ended = time.perf_counter()
    done.set()
    counter.join()
    assert w.step_count == 2000
    assert sum(began < t < ended for t in ticks) > 100


def test_a_callback_stops_the_passes_or_raises_into_step():
    w = gelvora.World.lattice(3, 3, 3)
    w.step(10, callback=lambda world: world.step_count < 4)
    assert w.step_count == 4

    def fail(world):
        raise KeyError("from the controller")

    with pytest.raises(KeyError, match="from the controller"):
        w.step(10, callback=fail)
    assert w.step_count == 5
    with pytest.raises(gelvora.Error, match="own callback"):
        w.step(1, callback=lambda world: world.step(1))


def test_parameters_are_attributes_named_as_the_runners_options():
    w = gelvora.World.lattice(3, 3, 3)
    w.time_increment = 0.05
    w.integrator = "implicit"
    w.gravity = 9.81
    w.floor = -1.5
    w.spring_constant = 3.0
    w.tear_strain = 0.5
    assert (w.time_increment, w.integrator, w.gravity, w.floor) == (
        pytest.approx(0.05), "implicit", pytest.approx(9.81), -1.5)
    assert np.all(w.spring_constants == np.float32(3.0))
    w.tear_strain = None
    w.floor = None
    assert w.tear_strain == float("inf") and w.floor is None
    w.step(2)
    assert w.time == np.float32(np.float32(0.05) + np.float32(0.05))


def test_a_body_added_is_the_scene_files_body(tmp_path):
    scene = tmp_path / "two.json"
    scene.write_text('{"bodies": [{"lattice": [3, 3, 3]}, '
                     '{"lattice": [2, 2, 2], "position": [0, 1.2, 0], "fixed": true}]}')
    opened = gelvora.World.open(scene, gravity=9.81)
    added = gelvora.World.lattice(3, 3, 3, gravity=9.81)
    added.add_body((2, 2, 2), position=(0.0, 1.2, 0.0), fixed=True)
    for w in (opened, added):
        w.step(10)
    assert np.array_equal(opened.positions, added.positions)
    assert np.array_equal(opened.fixed, added.fixed)
    with pytest.raises(gelvora.Error, match="nothere.dat"):
        added.add_body(tmp_path / "nothere.dat")
    assert added.node_count == 35


def test_a_box_fixes_the_nodes_in_it_as_the_set_up_option_does():
    given = gelvora.World.lattice(5, 3, 3, material="fem", fix_box=(-2, -2, -2, -0.9, 2, 2))
    later = gelvora.World.lattice(5, 3, 3, material="fem")
    later.fix_box((-2, -2, -2), (-0.9, 2, 2))
    assert given.material == "fem" and given.elastic["young"] == 1e6
    assert given.fixed.sum() == 9
    assert np.array_equal(given.fixed, later.fixed)


def test_a_pull_draws_its_node_towards_the_target_until_released():
    w = gelvora.World.lattice(3, 3, 3)
    with pytest.raises(gelvora.Error, match="no node is pulled"):
        w.aim((0.0, 0.0, 0.0))
    start = float(w.positions[26, 0])
    w.pull(26, (3.0, 0.0, 0.0))
    w.step(5)
    assert w.positions[26, 0] > start
    assert w.release() and not w.release()


def test_a_pull_with_a_grab_radius_takes_the_nodes_around_its_node_along():
    # Node 25 lies one spacing (1) from node 26 on the lattice's x = 1 face.
    moved = {}
    for radius in (0.0, 1.5):
        w = gelvora.World.lattice(3, 3, 3)
        start = float(w.positions[25, 0])
        w.pull(26, (3.0, 1.0, 1.0), radius=radius)
        w.step(5)
        moved[radius] = float(w.positions[25, 0]) - start
    assert moved[1.5] > 2.0 * moved[0.0]
    w = gelvora.World.lattice(3, 3, 3)
    with pytest.raises(ValueError, match="grab radius"):
        w.pull(26, (3.0, 0.0, 0.0), radius=-1.0)
