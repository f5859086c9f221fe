"""The notebooks in examples/ run headless, as CI runs them, and show their plots."""

import glob
import json
import os
import shutil
import subprocess

import pytest

EXAMPLES = os.path.join(os.path.dirname(__file__), "../../examples")
NOTEBOOKS = sorted(glob.glob(os.path.join(EXAMPLES, "*.ipynb")))


def test_there_are_the_four_notebooks():
    names = {os.path.basename(n) for n in NOTEBOOKS}
    assert names == {"falling_lattice.ipynb", "explicit_vs_implicit.ipynb", "spring_sweep.ipynb",
                     "cutting_and_tearing.ipynb"}


@pytest.mark.parametrize("notebook", NOTEBOOKS, ids=os.path.basename)
def test_a_notebook_executes_and_shows_its_plots(tmp_path, notebook):
    nbconvert = shutil.which("jupyter-nbconvert") or pytest.skip("no jupyter-nbconvert")
    # The kernel runs in the notebook's folder: the package's folder must not be relative.
    env = dict(os.environ)
    if env.get("PYTHONPATH"):
        env["PYTHONPATH"] = os.pathsep.join(map(os.path.abspath, env["PYTHONPATH"].split(os.pathsep)))
    done = subprocess.run(
        [nbconvert, "--to", "notebook", "--execute", "--output-dir", str(tmp_path), notebook],
        capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    executed = json.loads((tmp_path / os.path.basename(notebook)).read_text())
    outputs = [o for cell in executed["cells"] for o in cell.get("outputs", [])]
    assert not [o for o in outputs if o["output_type"] == "error"]
    assert any("image/png" in o.get("data", {}) for o in outputs)
