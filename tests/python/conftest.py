"""What every test of the korplus module shares: korplus-cli to compare with,
the bundled examples, and a generated problem large enough to be stopped."""
import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

import korplus

EXAMPLES = pathlib.Path(os.environ["KOR_EXAMPLES"])
CLI = os.environ["KOR_CLI"]


def run_cli(*args, check=True):
    """korplus-cli with args: its exit code, standard output and standard error."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"korplus-cli {' '.join(map(str, args))} exited {done.returncode}: {done.stderr}")
    return done


def cli_json(*args):
    """What korplus-cli prints with --json, whatever its exit code says."""
    return json.loads(run_cli(*args, "--json", check=False).stdout)


def cli_error_text(*args):
    """The text korplus-cli prints after the caption of its first error message."""
    done = run_cli(*args, check=False)
    assert done.returncode != 0, done.stdout
    first = done.stderr.splitlines()[0]
    caption, _, text = first.partition(": ")
    assert caption == "Error!", done.stderr
    # A message of several lines goes on below its first.
    rest = done.stderr.split("\n", 1)[1].rstrip("\n")
    return text + ("\n" + rest if rest else "")


@pytest.fixture
def flat():
    """The flat example with its reference ranking."""
    problem = korplus.read(EXAMPLES / "flat.kor")
    korplus.read_ranking(problem, EXAMPLES / "flat.r01")
    return problem


@pytest.fixture(scope="session")
def large():
    """A problem of 1,000 alternatives on 8 criteria, all ranked by a noisy
    additive utility: its solve takes long enough to be stopped half way."""
    random = np.random.default_rng(5)
    n, m = 1000, 8
    values = np.round(random.uniform(0, 100, size=(n, m)), 1)
    names = [f"alternative {i + 1}" for i in range(n)]
    problem = korplus.Problem.from_table(names, [f"criterion {j + 1}" for j in range(m)], values,
                                         breakpoints=[2 + j % 8 for j in range(m)])
    score = values @ random.uniform(0.1, 1.0, size=m) + random.uniform(-30, 30, size=n)
    order = np.argsort(-score)
    problem.ranking = [[names[i] for i in order[k:k + 2]] for k in range(0, n, 2)]
    return problem
