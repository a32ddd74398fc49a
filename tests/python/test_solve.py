"""Solving through the module against korplus-cli's solve --json of the same
problem, ranking and options."""
import numpy as np
import pytest

import korplus
from conftest import EXAMPLES, cli_json

FLAT = ["solve", EXAMPLES / "flat.kor", "--ranking", EXAMPLES / "flat.r01", "--yes"]


@pytest.mark.parametrize("options, arguments", [
    ({}, []),
    (dict(threshold=0.1), ["--threshold", "0.1"]),
    (dict(concave=True, ideal=True, anti_ideal=True), ["--concave", "--ideal", "--anti-ideal"]),
    (dict(intensities=[0.9, 0.6, 0.3, 0.1]), ["--intensities", "0.9,0.6,0.3,0.1"]),
    (dict(engine="library"), ["--engine", "library"]),
    (dict(engine="tableau", ideal=True), ["--engine", "tableau", "--ideal"]),
    (dict(jobs=1), ["--jobs", "1"]),
    (dict(jobs=3, concave=True), ["--jobs", "3", "--concave"]),
], ids=["auto", "threshold", "concave-extremes", "intensities", "library", "tableau-ideal", "jobs-1", "jobs-3"])
def test_the_flat_solve_is_the_cli_json_field_for_field(flat, options, arguments):
    model = korplus.solve(flat, **options)
    assert model.to_dict() == cli_json(*FLAT, *arguments)


def test_the_figures_and_functions_are_those_of_the_report(flat):
    model = korplus.solve(flat)
    report = model.to_dict()
    assert (model.kendall, model.error, model.threshold, model.accepted, model.mode) == (
        report["kendall"], report["error"], report["threshold"], True, "auto")
    assert model.passes == report["passes"] and model.messages == report["messages"]
    assert model.criteria == [c["name"] for c in report["criteria"]]
    for criterion, breakpoints, utilities in zip(report["criteria"], model.breakpoints, model.utilities):
        assert breakpoints.dtype == utilities.dtype == np.float32
        assert breakpoints.shape == utilities.shape == (len(criterion["breakpoints"]),)
        np.testing.assert_array_equal(breakpoints, np.array(criterion["breakpoints"], dtype=np.float32))
        np.testing.assert_array_equal(utilities, np.array(criterion["utilities"], dtype=np.float32))
    assert model.ranking == [(e["name"], e["utility"], e["rank"]) for e in report["ranking"]]
    for name, utility, _ in model.ranking:
        assert model.utility(name) == utility
        assert model.utility(flat.alternatives.index(name)) == utility


def test_a_model_the_solve_cannot_offer_is_not_accepted_as_on_the_command_line(tmp_path):
    problem = korplus.Problem.from_table(["A", "B", "C"], ["x", "y"], [[1, 1], [2, 2], [3, 3]])
    problem.ranking = [["A"], ["B"], ["C"]]
    korplus.write(problem, tmp_path / "upside-down.xml")
    model = korplus.solve(problem)
    assert not model.accepted and model.outcome == "rejected"
    assert model.to_dict() == cli_json("solve", tmp_path / "upside-down.xml", "--yes")


def test_a_solve_leaves_the_problem_as_it_was():
    # A criterion of one value is not in use: the solve brings the others forward in its own copy.
    problem = korplus.Problem.from_table(["A", "B", "C", "D"], ["same", "x", "y"],
                                         [[5, 1, 4], [5, 2, 2], [5, 3, 3], [5, 4, 1]])
    problem.ranking = [["D"], ["C", "B"], ["A"]]
    copy = problem.copy()
    model = korplus.solve(problem)
    assert sorted(model.criteria) == ["x", "y"]
    assert (problem.ranking, problem.in_use, problem.criteria, problem.model) == (
        copy.ranking, copy.in_use, copy.criteria, None)
    np.testing.assert_array_equal(problem.values, copy.values)


def test_the_ranking_intensities_are_solved_with_on_request(flat):
    given = korplus.solve(flat, intensities=[0.9, 0.6, 0.3, 0.1]).to_dict()
    flat.intensities = [0.9, 0.6, 0.3, 0.1]
    assert korplus.solve(flat, intensities=True).to_dict() == given
    assert korplus.solve(flat).mode == "auto"


def test_a_problem_the_check_refuses_raises_the_check_message():
    problem = korplus.Problem.from_table(["A", "B", "C"], ["x"], [[1], [2], [3]])
    problem.ranking = [["A"], ["B"]]
    with pytest.raises(korplus.SolveError) as refused:
        korplus.solve(problem)
    assert (str(refused.value), refused.value.caption, refused.value.file) == (
        "Too small number of activated criteria", "Information", None)


@pytest.mark.parametrize("options, words", [
    (dict(engine="fast"), 'engine: "fast" is none of auto, tableau and library'),
    (dict(threshold=0), "threshold: the threshold must lie in (0, 1]"),
    (dict(threshold=0.2, intensities=True), "a threshold and intensities exclude each other"),
    (dict(intensities=True), "intensities: the ranking holds no preference intensities"),
    (dict(intensities=[0.5]), "intensities: 1 value for 4 classes of the ranking"),
    (dict(time_limit=0), "time_limit must be a positive number of seconds"),
    (dict(jobs=-1), "jobs must be 0 (one per core) or more"),
])
def test_options_that_cannot_be_solved_with_are_refused(flat, options, words):
    with pytest.raises(ValueError) as refused:
        korplus.solve(flat, **options)
    assert str(refused.value) == words


def test_a_problem_without_a_ranking_is_refused():
    with pytest.raises(ValueError, match="a reference ranking of at least two alternatives is needed"):
        korplus.solve(korplus.read(EXAMPLES / "flat.kor"))
