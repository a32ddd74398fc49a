"""Problems made from tables, and their reference rankings and intensities set
from lists, against what the CSV reader and korplus-cli's --order make of the same."""
import csv

import numpy as np
import pytest

import korplus
from conftest import EXAMPLES, run_cli


def flat_table():
    rows = list(csv.reader((EXAMPLES / "flat.csv").open()))
    described = {row[0]: row[1:] for row in rows[1:5]}
    return dict(alternatives=[row[0] for row in rows[5:]], criteria=rows[0][1:],
                values=np.array([[float(v) for v in row[1:]] for row in rows[5:]]),
                directions=described["direction"], breakpoints=[int(b) for b in described["breakpoints"]],
                units=described["unit"], decimals=[int(d) for d in described["decimals"]])


def frame_with_names_as_index():
    pandas = pytest.importorskip("pandas")
    return pandas.read_csv(EXAMPLES / "flat.csv", index_col=0)


def frame_with_a_names_column():
    pandas = pytest.importorskip("pandas")
    return pandas.read_csv(EXAMPLES / "flat.csv")


@pytest.mark.parametrize("make", [
    lambda: korplus.Problem.from_table(**flat_table()),
    lambda: korplus.Problem.from_table(frame_with_names_as_index()),
    lambda: korplus.Problem.from_table(frame_with_a_names_column()),
], ids=["lists", "frame-index", "frame-column"])
def test_a_table_makes_the_problem_its_csv_file_makes(tmp_path, make):
    korplus.write(make(), tmp_path / "table.csv")
    run_cli("convert", EXAMPLES / "flat.csv", tmp_path / "read.csv")
    assert (tmp_path / "table.csv").read_bytes() == (tmp_path / "read.csv").read_bytes()


def test_values_are_kept_as_the_floats_the_files_store():
    problem = korplus.Problem.from_table(["A", "B"], ["x"], [[0.1], [1e-3]])
    assert problem.values.dtype == np.float32
    np.testing.assert_array_equal(problem.values, np.array([[0.1], [1e-3]], dtype=np.float32))
    assert (problem.directions, problem.breakpoints, problem.decimals, problem.units) == (["gain"], [2], [2], [""])
    with pytest.raises(ValueError):
        problem.values[0, 0] = 2.0


@pytest.mark.parametrize("change, error, words", [
    (dict(criteria=["Rent" * 10] + flat_table()["criteria"][1:]), ValueError, "is longer than 39 bytes"),
    (dict(alternatives=["Old\x01Town"] + flat_table()["alternatives"][1:]), ValueError, "holds a control character"),
    (dict(units=["kilometres"] + flat_table()["units"][1:]), ValueError, "is longer than 9 bytes"),
    (dict(directions=["up"] * 6), ValueError, '"up" is not a direction (gain, cost, max or min)'),
    (dict(breakpoints=10), ValueError, "10 breakpoints for \"Rent\": from 2 to 9"),
    (dict(breakpoints=[2, 3]), ValueError, "2 breakpoint counts for 6 criteria"),
    (dict(values=np.zeros((6, 10))), ValueError, "values has the shape (6, 10), the table needs (10, 6)"),
    (dict(values=np.full((10, 6), np.nan)), ValueError, "is not a finite number"),
    (dict(criteria="Rent"), TypeError, "must be a list of str"),
])
def test_a_table_that_cannot_be_a_problem_is_refused(change, error, words):
    table = flat_table()
    table.update(change)
    with pytest.raises(error) as refused:
        korplus.Problem.from_table(**table)
    assert words in str(refused.value)


def test_a_frame_cell_that_is_not_a_number_names_its_row_and_column():
    frame = frame_with_names_as_index()
    frame.loc["Campus room", "Rent"] = "cheap"
    with pytest.raises(ValueError, match='row "Campus room": "cheap" in the column "Rent" is not a number'):
        korplus.Problem.from_table(frame)


def test_a_ranking_is_set_and_read_as_classes_of_names(flat):
    flat.ranking = ["park view flat  ", ["Garden flat", "HILLSIDE FLAT"], ["Campus room"]]
    assert flat.ranking == [["Park view flat"], ["Garden flat", "Hillside flat"], ["Campus room"]]
    flat.ranking = []
    assert flat.ranking == []


@pytest.mark.parametrize("classes, order", [
    ([["Nowhere"], ["Park view flat"]], "Nowhere > Park view flat"),
    ([["Park view flat"], ["park view flat"]], "Park view flat > park view flat"),
    ([["Park view flat"]], "Park view flat"),
])
def test_a_ranking_refused_says_what_order_says_and_stays_as_it_was(flat, classes, order):
    before = flat.ranking
    with pytest.raises(ValueError) as refused:
        flat.ranking = classes
    cli = run_cli("solve", EXAMPLES / "flat.kor", "--order", order, check=False).stderr.strip()
    assert str(refused.value).removeprefix("ranking: ") == cli.removeprefix("korplus-cli solve: --order: ")
    assert flat.ranking == before


def test_letter_case_counts_where_it_tells_alternatives_apart():
    problem = korplus.Problem.from_table(["Ab", "aB", "c"], ["x"], [[1], [2], [3]])
    problem.ranking = [["aB"], ["C"]]
    assert problem.ranking == [["aB"], ["c"]]
    with pytest.raises(ValueError, match='"ab" names more than one alternative'):
        problem.ranking = [["ab"], ["c"]]


@pytest.mark.parametrize("values, option", [
    ([0.9, 0.95, 0.3, 0.1], "0.9,0.95,0.3,0.1"),
    ([0.9, 0.5], "0.9,0.5"),
    ([1.5, 0.5, 0.3, 0.1], "1.5,0.5,0.3,0.1"),
])
def test_intensities_refused_say_what_the_command_line_says(flat, values, option):
    with pytest.raises(ValueError) as refused:
        flat.intensities = values
    cli = run_cli("solve", EXAMPLES / "flat.kor", "--ranking", EXAMPLES / "flat.r01", "--intensities", option,
                  check=False).stderr.strip()
    assert str(refused.value) == cli.removeprefix("korplus-cli solve: --")
    assert flat.intensities is None


def test_intensities_belong_to_the_ranking_they_were_given_for(flat):
    flat.intensities = [0.9, 0.6, 0.3, 0.1]
    assert flat.intensities == [0.9, 0.6, 0.3, 0.1]
    copy = flat.copy()
    flat.ranking = [["Park view flat"], ["Campus room"]]
    assert flat.intensities is None
    assert copy.intensities == [0.9, 0.6, 0.3, 0.1] and len(copy.ranking) == 4
