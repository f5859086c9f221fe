"""A script doing what a runner command line does writes the same files, byte for byte."""

import os
import shlex

import pytest

import gelvora


def lattice_loads(tmp):
    w = gelvora.World.lattice(4, 4, 4, spring_constant=2.5, damping=0.3, gravity=9.81)
    w.fix(0)
    w.fix(3)
    w.set_force(63, (0.0, 0.5, -0.25))
    with w.record("out.csv", energy="energy.csv"):
        w.step(20)


def every_json_with_cut_and_tearing(tmp):
    w = gelvora.World.lattice(4, 3, 3, tear_strain=0.2, time_increment=0.05)
    w.fix(0)
    w.set_force(35, (0.0, 2.0, 0.0))
    with w.record("out.json", format="json", every=5, energy="energy.csv"):
        w.step(3)
        w.cut((0.0, 0.0, -0.25), (0.0, 0.0, 1.0))
        w.step(9)


def vtk_series(tmp):
    w = gelvora.World.lattice(3, 3, 3, integrator="implicit", time_increment=0.3)
    w.set_force(26, (0.1, 0.0, 0.0))
    with w.record("s%d.vtk", format="vtk", every=4):
        w.step(10)


def state_then_continue(tmp):
    w = gelvora.World.lattice(3, 3, 3, floor=-1.2, gravity=9.81, mass=0.5)
    w.step(7)
    w.save_state("first.vtu")
    w.save_surface("surface.obj")
    w = gelvora.World.open("first.vtu", time_increment=0.05)
    with w.record("out.csv"):
        w.step(6)
    w.save_state("second.vtu")


def symplectic_with_drag_in_steps(tmp):
    # Stepped in pieces and with a callback: the passes are the runner's all the same.
    w = gelvora.World.lattice(5, 2, 2, integrator="symplectic", drag=0.2, threads=3)
    w.fix(0)
    w.set_force(19, (0.0, -1.0, 0.0))
    with w.record("out.csv", every=3):
        w.step(4)
        w.step(4, callback=lambda world: None)
        w.step(2)


def readme_example(tmp):
    w = gelvora.World.lattice(8, 8, 8, gravity=9.81, time_increment=0.02)
    w.fix(0)
    with w.record("run.csv", every=10, energy="energy.csv"):
        w.step(200)


def scene_with_contact(tmp):
    w = gelvora.World.open("two.json", gravity=9.81, contact=True, friction=0.5)
    w.floor = -1.5
    with w.record("out.csv", every=10):
        w.step(30)
    w.save_state("state.vtu")


SCENE = '{"bodies": [{"lattice": [3, 3, 3]}, {"lattice": [2, 2, 2], "position": [0, 1.2, 0]}]}'

# A unit cube's surface, filled by the import.
CUBE = """v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1
f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\nf 2 3 7\nf 2 7 6\nf 3 4 8\nf 3 8 7
f 4 1 5\nf 4 5 8\n"""
GALL_BLADDER = os.path.join(os.environ.get("GELVORA_DATA", ""), "gall bladder (full).dat")


def imported_cube(tmp):
    w = gelvora.World.open("cube.obj", mesh_size=0.3, stiffness=80.0)
    w.gravity = 9.81
    w.fix(0)
    with w.record("out.csv"):
        w.step(8)


def mesh_file(tmp):
    w = gelvora.World.open(GALL_BLADDER, mass=0.3)
    w.rotate(10.0, 0.0, 20.0)
    w.set_force(5, (0.0, 0.2, 0.0))
    with w.record("out.csv", energy="energy.csv"):
        w.step(6)


def finite_elements_held_in_a_box(tmp):
    w = gelvora.World.lattice(5, 3, 3, material="fem", young=2e5, time_increment=0.005,
                              gravity=9.81, fix_box=(-2, -2, -2, -0.9, 2, 2))
    with w.record("out.csv", energy="energy.csv"):
        w.step(20)
    w.save_state("state.vtu")
    # The energy the world tells is the energy file's last row.
    header, *rows = open("energy.csv").read().splitlines()
    last = dict(zip(header.split(","), rows[-1].split(",")))
    assert last["total"] == "%.9g" % w.energy().total


# (script, runner command line, files both write)
RUNS = [
    (readme_example,
     "--lattice 8 8 8 --gravity 9.81 --time-increment 0.02 --fix 0 --steps 200 --every 10 "
     "--out run.csv "
     "--energy energy.csv",
     ["run.csv", "energy.csv"]),
    (lattice_loads,
     "--lattice 4 4 4 --spring-constant 2.5 --damping 0.3 --gravity 9.81 --fix 0 --fix 3 "
     "--force 63 0 0.5 -0.25 --steps 20 --out out.csv --energy energy.csv",
     ["out.csv", "energy.csv"]),
    (every_json_with_cut_and_tearing,
     "--lattice 4 3 3 --tear-strain 0.2 --time-increment 0.05 --fix 0 --force 35 0 2 0 "
     "--cut 3 0 0 -0.25 0 0 1 --steps 12 --every 5 --format json --out out.json "
     "--energy energy.csv",
     ["out.json", "energy.csv"]),
    (vtk_series,
     "--lattice 3 3 3 --integrator implicit --time-increment 0.3 --force 26 0.1 0 0 --steps 10 "
     "--every 4 --format vtk --out s%d.vtk",
     ["s0.vtk", "s4.vtk", "s8.vtk", "s10.vtk"]),
    (scene_with_contact,
     "--scene two.json --gravity 9.81 --contact --friction 0.5 --floor -1.5 --steps 30 "
     "--every 10 --out out.csv --save-state state.vtu",
     ["out.csv", "state.vtu"]),
    (finite_elements_held_in_a_box,
     "--lattice 5 3 3 --material fem --young 2e5 --time-increment 0.005 --gravity 9.81 "
     "--fix-box -2 -2 -2 -0.9 2 2 --steps 20 --out out.csv --energy energy.csv "
     "--save-state state.vtu",
     ["out.csv", "energy.csv", "state.vtu"]),
    (imported_cube,
     "--mesh cube.obj --mesh-size 0.3 --stiffness 80 --gravity 9.81 --fix 0 --steps 8 "
     "--out out.csv",
     ["out.csv"]),
    (mesh_file,
     f"--mesh {shlex.quote(GALL_BLADDER)} --mass 0.3 --rotate 10 0 20 --force 5 0 0.2 0 "
     "--steps 6 --out out.csv --energy energy.csv",
     ["out.csv", "energy.csv"]),
    (symplectic_with_drag_in_steps,
     "--lattice 5 2 2 --integrator symplectic --drag 0.2 --threads 3 --fix 0 "
     "--force 19 0 -1 0 --steps 10 --every 3 --out out.csv",
     ["out.csv"]),
]


@pytest.mark.parametrize("script,command,files", RUNS, ids=[r[0].__name__ for r in RUNS])
def test_a_script_writes_the_runners_files(sim, tmp_path, monkeypatch, script, command, files):
    (tmp_path / "runner").mkdir()
    (tmp_path / "python").mkdir()
    for folder in ("runner", "python"):
        (tmp_path / folder / "two.json").write_text(SCENE)
        (tmp_path / folder / "cube.obj").write_text(CUBE)
    status, _, err = sim(shlex.split(command), tmp_path / "runner")
    assert status == 0, err
    monkeypatch.chdir(tmp_path / "python")
    script(tmp_path / "python")
    for name in files:
        expected = (tmp_path / "runner" / name).read_bytes()
        assert (tmp_path / "python" / name).read_bytes() == expected, name


def test_a_saved_state_continues_as_the_runners(sim, tmp_path, monkeypatch):
    runner = tmp_path / "runner"
    runner.mkdir()
    first = "--lattice 3 3 3 --floor -1.2 --gravity 9.81 --mass 0.5 --steps 7 " \
            "--save-state first.vtu --surface-out surface.obj --out /dev/null"
    second = "--load-state first.vtu --time-increment 0.05 --steps 6 --out out.csv " \
             "--save-state second.vtu"
    for command in (first, second):
        status, _, err = sim(command.split(), runner)
        assert status == 0, err
    (tmp_path / "python").mkdir()
    monkeypatch.chdir(tmp_path / "python")
    state_then_continue(tmp_path / "python")
    for name in ["first.vtu", "surface.obj", "out.csv", "second.vtu"]:
        assert (tmp_path / "python" / name).read_bytes() == (runner / name).read_bytes(), name


def test_the_stable_increment_is_the_runners(sim, tmp_path):
    status, out, _ = sim("--lattice 4 4 4 --spring-constant 7 --stable-step".split(), tmp_path)
    assert status == 0
    world = gelvora.World.lattice(4, 4, 4, spring_constant=7.0)
    assert out == "%.9g\n" % world.stable_increment()
    assert world.stable_increment("implicit") == float("inf")


def test_an_elastic_state_continues_as_the_runners(sim, tmp_path, monkeypatch):
    # The elements, their rest shape and rotations travel in the state.
    runner = tmp_path / "runner"
    runner.mkdir()
    first = "--lattice 4 3 3 --material fem --young 2e5 --poisson 0.3 --gravity 9.81 " \
            "--fix-box -2 -2 -2 -0.9 2 2 --integrator symplectic --time-increment 0.002 " \
            "--steps 9 --save-state first.vtu --out /dev/null"
    second = "--load-state first.vtu --steps 7 --out out.csv --save-state second.vtu"
    for command in (first, second):
        status, _, err = sim(command.split(), runner)
        assert status == 0, err
    assert b'Name="elementRotation"' in (runner / "first.vtu").read_bytes()
    (tmp_path / "python").mkdir()
    monkeypatch.chdir(tmp_path / "python")
    w = gelvora.World.open(str(runner / "first.vtu"))
    with w.record("out.csv"):
        w.step(7)
    w.save_state("second.vtu")
    for name in ["out.csv", "second.vtu"]:
        assert (tmp_path / "python" / name).read_bytes() == (runner / name).read_bytes(), name
