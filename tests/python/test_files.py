"""Reading and writing files through the module, against korplus-cli reading
and writing the same files."""
import warnings

import numpy as np
import pytest

import korplus
from conftest import EXAMPLES, cli_error_text, cli_json, run_cli

EXAMPLE_PROBLEMS = ["flat.kor", "cars.pc", "flat.csv", "flat.xml", "apartments.xml", "xmcda-run/in"]


@pytest.mark.parametrize("example", EXAMPLE_PROBLEMS)
@pytest.mark.parametrize("written", ["out.kor", "out.csv", "out.xml"])
def test_an_example_read_and_written_is_the_file_convert_writes(tmp_path, example, written):
    problem = korplus.read(EXAMPLES / example)
    assert problem.values.shape == (len(problem.alternatives), len(problem.criteria))
    assert problem.values.dtype == np.float32
    korplus.write(problem, tmp_path / written)
    run_cli("convert", EXAMPLES / example, tmp_path / ("cli-" + written))
    assert (tmp_path / written).read_bytes() == (tmp_path / ("cli-" + written)).read_bytes()


def test_xmcda_2_is_written_as_convert_writes_it(tmp_path):
    korplus.write(korplus.read(EXAMPLES / "flat.xml"), tmp_path / "v2.xml", xmcda_version=2)
    run_cli("convert", EXAMPLES / "flat.xml", tmp_path / "cli.xml", "--xmcda-version", "2")
    assert (tmp_path / "v2.xml").read_bytes() == (tmp_path / "cli.xml").read_bytes()


def ranking_of(lines):
    return [{"rank": rank, "name": name, "utility": utility} for name, utility, rank in lines]


def without_reference(ranking):
    return [{key: entry[key] for key in ("rank", "name", "utility")} for entry in ranking]


def test_a_model_file_brings_its_ranking_and_model_as_rank_reads_them():
    problem = korplus.read(EXAMPLES / "flat.xml")
    assert problem.ranking and problem.model is not None
    assert problem.model.outcome == "loaded"
    assert ranking_of(problem.model.ranking) == without_reference(cli_json("rank", EXAMPLES / "flat.xml")["ranking"])


def test_a_function_file_loads_its_model_and_ranking_as_rank_reads_them():
    problem = korplus.read(EXAMPLES / "flat.kor")
    model = korplus.read_function(problem, EXAMPLES / "flat.f01")
    assert problem.model is model
    assert problem.ranking == [["Park view flat"], ["Garden flat", "Hillside flat"], ["Campus room"],
                               ["Station apartment"]]
    expected = cli_json("rank", EXAMPLES / "flat.kor", "--function", EXAMPLES / "flat.f01")["ranking"]
    assert ranking_of(model.ranking) == without_reference(expected)


def test_a_ranking_file_gives_its_classes_as_show_lists_them():
    problem = korplus.read(EXAMPLES / "flat.kor")
    korplus.read_ranking(problem, EXAMPLES / "flat.r01")
    shown = [line.split(None, 2)[1:] for line in run_cli("show", EXAMPLES / "flat.r01").stdout.splitlines()
             if line.lstrip().startswith("class")]
    classes = {}
    for number, name in shown:
        classes.setdefault(int(number), []).append(name.strip())
    assert problem.ranking == [classes[k] for k in sorted(classes)]
    assert problem.intensities is None


# A refused file: what it holds, the name it is read under, the line and the
# cause the error names, and the korplus-cli command that prints its message.
REFUSALS = [
    pytest.param(b"alternative,Rent,Area\nA,1,2\nB,cheap,3\n", "table.csv", 3,
                 '"cheap" in the column "Rent" is not a number', ("convert", "{path}", "{tmp}/out.kor"),
                 id="csv-not-a-number"),
    pytest.param(b'alternative,Rent\n"A,1\nB,2\n', "quote.csv", 2, "the quote that opens here is never closed",
                 ("convert", "{path}", "{tmp}/out.kor"), id="csv-open-quote"),
    pytest.param(b'<?xml version="1.0"?>\n<a>\n<b>\n</a>\n', "bad.xml", 4,
                 "not well-formed XML (Start-end tags mismatch)", ("convert", "{path}", "{tmp}/out.kor"),
                 id="xml-not-well-formed"),
    pytest.param(None, "missing.kor", None, "No such file or directory", ("convert", "{path}", "{tmp}/out.csv"),
                 id="missing-problem"),
]


@pytest.mark.parametrize("contents, name, line, cause, command", REFUSALS)
def test_a_refused_problem_names_its_file_line_and_cause_in_the_cli_words(tmp_path, contents, name, line, cause,
                                                                         command):
    path = tmp_path / name
    if contents is not None:
        path.write_bytes(contents)
    with pytest.raises(korplus.FileError) as refused:
        korplus.read(path)
    error = refused.value
    assert isinstance(error, korplus.Error)
    assert (error.file, error.line, error.cause, error.caption) == (str(path), line, cause, "Error!")
    assert str(error) == cli_error_text(*(part.format(path=path, tmp=tmp_path) for part in command))


def test_a_refused_ranking_file_leaves_the_ranking_as_it_was(tmp_path, flat):
    before = flat.ranking
    bad = tmp_path / "bad.r01"
    bad.write_bytes(b"KORranking junk")
    with pytest.raises(korplus.FileError) as refused:
        korplus.read_ranking(flat, bad)
    assert flat.ranking == before
    assert (refused.value.file, refused.value.cause) == (str(bad), "not a ranking file")
    assert str(refused.value) == cli_error_text("solve", EXAMPLES / "flat.kor", "--ranking", bad)


def test_what_a_reader_warns_of_comes_as_a_file_warning(tmp_path):
    table = tmp_path / "twice.csv"
    table.write_text("alternative,Rent,Area\nA,1,2\nA,2,3\n")
    with pytest.warns(korplus.FileWarning) as warned:
        problem = korplus.read(table)
    assert problem.alternatives == ["A", "A"]
    warning = run_cli("convert", table, tmp_path / "out.kor").stderr.strip()
    assert [str(w.message) for w in warned] == [warning.removeprefix("Warning: ")]


def test_the_files_of_an_accepted_model_are_those_solve_saves(tmp_path, flat):
    names = ["model.r01", "model.f01", "model.t01", "model.z01", "model.xml"]
    options = ["--save-ranking", "--save-function", "--final-ranking", "--final-ranking-file", "--save-xmcda"]
    cli_args = ["solve", EXAMPLES / "flat.kor", "--ranking", EXAMPLES / "flat.r01", "--yes"]
    for option, name in zip(options, names):
        cli_args += [option, tmp_path / ("cli-" + name)]
    run_cli(*cli_args)
    model = korplus.solve(flat)
    for name in names:
        korplus.write(flat, tmp_path / name, model)
        assert (tmp_path / name).read_bytes() == (tmp_path / ("cli-" + name)).read_bytes(), name


def test_a_model_written_reads_back_with_the_same_functions(tmp_path, flat):
    model = korplus.solve(flat, threshold=0.1)
    korplus.write(flat, tmp_path / "model.xml", model)
    again = korplus.read(tmp_path / "model.xml")
    assert again.ranking == flat.ranking
    for written, read in zip(model.utilities + model.breakpoints, again.model.utilities + again.model.breakpoints):
        np.testing.assert_array_equal(written, read)
    assert again.model.threshold == model.threshold


@pytest.mark.parametrize("name, text", [
    ("out.pc", "a .pc file can be read, not written: {path}"),
    ("out.f01", "no accepted model, so no function or final ranking is written"),
    ("out.z01", "no accepted model, so no function or final ranking is written"),
])
def test_writes_that_cannot_be_made_are_refused(tmp_path, flat, name, text):
    path = tmp_path / name
    with pytest.raises(korplus.FileError) as refused:
        korplus.write(flat, path)
    assert str(refused.value) == text.format(path=path)
    assert not path.exists()


def test_a_model_of_another_problem_is_refused(tmp_path, flat):
    other = korplus.read(EXAMPLES / "apartments.xml")
    with pytest.raises(ValueError, match="not fitted to this problem"):
        korplus.write(flat, tmp_path / "out.xml", korplus.solve(other))


def test_the_study_example_runs_and_writes_its_results(tmp_path):
    import subprocess
    import sys

    done = subprocess.run([sys.executable, EXAMPLES / "study.py", tmp_path], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    written = korplus.read(tmp_path / "flat-study.xml")
    assert written.model is not None and written.model.kendall == 1.0
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        assert "no plot" in done.stdout
    else:
        assert (tmp_path / "flat-acceptability.png").read_bytes()[:4] == b"\x89PNG"
