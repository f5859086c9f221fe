"""Fixtures of the module's tests: the runner to compare with and a scratch folder."""

import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def sim():
    """Runs gelvora-sim with the given arguments in `cwd`; returns (status, stdout, stderr)."""
    program = os.environ.get("GELVORA_SIM")
    if not program:
        pytest.skip("GELVORA_SIM names no runner")

    def run(args, cwd):
        done = subprocess.run([program, *map(str, args)], cwd=cwd, capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr

    return run


@pytest.fixture(scope="session")
def data_dir():
    return os.environ.get("GELVORA_DATA", os.path.join(os.path.dirname(__file__), "../../data"))
