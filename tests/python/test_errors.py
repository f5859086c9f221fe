"""Refusals are Python exceptions with the runner's messages, never a crash."""

import pytest

import gelvora


def unstable():
    w = gelvora.World.lattice(1, 1, 1)
    w.set_force(0, (3e38, 0.0, 0.0))
    w.step(5)


# (script, expected exception, runner command line whose message it raises)
CASES = [
    (lambda: gelvora.World.open("missing.dat"), gelvora.Error,
     "--mesh missing.dat --steps 1"),
    (lambda: gelvora.World.open("bad.vtu"), gelvora.Error,
     "--load-state bad.vtu --steps 1"),
    (lambda: gelvora.World.open("bad.json"), gelvora.Error,
     "--scene bad.json --steps 1"),
    (lambda: gelvora.World.lattice(60, 60, 60, max_memory="1M"), gelvora.Error,
     "--lattice 60 60 60 --max-memory 1M --steps 1"),
    (unstable, gelvora.UnstableError, "--lattice 1 1 1 --force 0 3e38 0 0 --steps 5"),
    (lambda: gelvora.World.lattice(2, 2, 2, time_increment=-1.0), ValueError,
     "--lattice 2 2 2 --time-increment -1.0 --steps 1"),
    (lambda: gelvora.World.lattice(2, 2, 2, integrator="leapfrog"), ValueError,
     "--lattice 2 2 2 --integrator leapfrog --steps 1"),
    (lambda: gelvora.World.lattice(2, 2, 2).fix(8), IndexError,
     "--lattice 2 2 2 --fix 8 --steps 1"),
]


@pytest.mark.parametrize("script,error,command", CASES)
def test_errors_carry_the_runners_messages(sim, tmp_path, monkeypatch, script, error, command):
    (tmp_path / "bad.vtu").write_text("<VTKFile")
    (tmp_path / "bad.json").write_text("{\"bodies\": [")
    status, _, err = sim(command.split(), tmp_path)
    assert status != 0
    monkeypatch.chdir(tmp_path)
    with pytest.raises(error) as raised:
        script()
    message = str(raised.value)
    if error is IndexError:
        message = "--fix: " + message
    runner = err.strip().splitlines()[-1 if error is gelvora.UnstableError else 0]
    for prefix in ("gelvora-sim: warning: ", "gelvora-sim: "):
        runner = runner.removeprefix(prefix)
    assert message.splitlines()[0] == runner


def test_an_unstable_world_steps_no_further():
    w = gelvora.World.lattice(1, 1, 1)
    w.set_force(0, (3e38, 0.0, 0.0))
    for _ in range(2):
        with pytest.raises(gelvora.UnstableError):
            w.step(5)
    assert w.step_count == 1


def test_a_file_that_cannot_be_written_raises(tmp_path):
    w = gelvora.World.lattice(2, 2, 2)
    with pytest.raises(gelvora.Error, match="cannot create"):
        w.save_state(tmp_path / "no" / "such" / "folder.vtu")
    with pytest.raises(ValueError):
        w.record("out.txt", format="xml")
